// The bytes of one fuzz input taken apart into the arguments of a call: fixed-size
// numbers from the front, then texts, each running to the next 0 byte (the way a C
// text ends anyway). An input that runs out gives zeros and empty texts, so every
// input is a valid call and seed files can be written by hand:
//   printf '\x01\x00\x2c\x00a,"b,c",d' > corpus/fields_fuzz/quoted
#ifndef KOLTRA_FUZZ_INPUT_H
#define KOLTRA_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "hostrt.h"

namespace fuzz {

class Input {
public:
    Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    // A little-endian 16-bit number.
    int16_t int16()
    {
        uint16_t v = byte();
        v = static_cast<uint16_t>(v | byte() << 8);
        return static_cast<int16_t>(v);
    }

    int32_t int32()
    {
        uint32_t lo = static_cast<uint16_t>(int16()), hi = static_cast<uint16_t>(int16());
        return static_cast<int32_t>(lo | hi << 16);
    }

    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

    // The bytes up to the next 0 byte (which is consumed) or the end of the input.
    std::string text()
    {
        const size_t from = at_;
        while (at_ < size_ && data_[at_] != 0)
            ++at_;
        std::string t(reinterpret_cast<const char *>(data_) + from, at_ - from);
        if (at_ < size_)
            ++at_;
        return t;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t at_ = 0;
};

// Takes a host string's bytes and frees it.
inline std::string take(HostString s)
{
    std::string bytes(HostStringData(s), HostStringLength(s));
    HostStringFree(s);
    return bytes;
}

// A broken property: print what differs and abort, so that the fuzzer keeps the input.
[[noreturn]] inline void fail(const char *what, std::string_view expected, std::string_view got)
{
    std::fprintf(stderr, "%s\n  expected (%zu bytes): %.*s\n  got      (%zu bytes): %.*s\n", what,
                 expected.size(), static_cast<int>(expected.size()), expected.data(), got.size(),
                 static_cast<int>(got.size()), got.data());
    std::abort();
}

inline void expectEqual(const char *what, std::string_view expected, std::string_view got)
{
    if (expected != got)
        fail(what, expected, got);
}

// A broken property that has no expected text to show.
inline void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

}  // namespace fuzz

#endif
