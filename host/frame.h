// The export frame: what every export does around its operation.
//
//  1. A text argument longer than String::kMaxLength cannot be held: the export gives
//     its neutral result and changes nothing (withTexts, textsFit). The others become
//     Strings (String::fromText, null counts as empty), or are read in place (textArg)
//     where the operation only reads them.
//  2. The internal operation runs (guarded).
//  3. A text result goes to host service 79 (newHostString: bytes and length, not
//     capacity); the caller owns it.
//  4. Every String is released on every path (they are RAII values).
// An export that takes a table handle checks it first (frame::onTable, in the table
// code): a handle that names no live table raises runtime error 420.
// No exception crosses the C boundary: one that escapes an operation ends in the
// neutral result. Nor does a result built after the heap refused a String: a piece
// that came back empty would make a plausible wrong answer (spaces for a text, 0 for a
// number), so a call during which any request was refused gives the neutral result.
#ifndef KOLTRA_HOST_FRAME_H
#define KOLTRA_HOST_FRAME_H

#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "host/string.h"
#include "koltra_abi.h"

namespace koltra::frame {

// Runtime errors raised through host service 85.
enum Error : int16_t {
    kErrorBadHandle = 420,
    kErrorInsertFailed = 51,
    kErrorInvalidDate = 290,
    kErrorDiskFull = 17,
};

void raise(int16_t error);

// A text argument that the operation only reads, without copying it: String::textView,
// the one measure of a C text (null, and a text too long to be held, read as empty).
inline std::string_view textArg(const char *text) { return String::textView(text); }

// The host's service table. It never moves, so it is looked up once and kept: every
// text result then goes straight to the host's service, with no call in between.
extern const HostServiceTable *hostServices;  // null until first asked for
inline const HostServiceTable &services()
{
    if (!hostServices) [[unlikely]]
        hostServices = HostServices();
    return *hostServices;
}

// A new host string holding the bytes (host service 79); the caller owns it.
inline HostString newHostString(std::string_view bytes)
{
    return services().createString(bytes.data(), static_cast<uint16_t>(bytes.size()));
}
inline HostString newHostString(const String &s) { return newHostString(s.view()); }

// The result an export gives when it cannot give its own: nothing, 0, or a new empty
// host string.
template <class R>
R neutral()
{
    if constexpr (std::is_void_v<R>)
        return;
    else if constexpr (std::is_same_v<R, HostString>)
        return newHostString(std::string_view());
    else
        return R{};
}

// Deletes a table an export made but may not hand out (a String was refused while it
// was filled, so a cell may be missing); null does nothing.
void discardTable(KoltraTable handle);

// True when every text can be held (String::textLength is not kTooLong).
bool textsFit(std::initializer_list<const char *> texts);

// The span of one export call, for telling whether the heap refused a String during
// it. Calls nest (one export may call another); each span sees its own.
class Call {
public:
    Call() noexcept : start_(String::refusals()), outer_(current_) { current_ = this; }
    ~Call() { current_ = outer_; }
    Call(const Call &) = delete;
    Call &operator=(const Call &) = delete;
    bool refused() const { return String::refusals() != start_; }
    // The innermost call running, or null outside every export.
    static const Call *current() { return current_; }

private:
    uint32_t start_;
    Call *outer_;
    static inline Call *current_ = nullptr;
};

// True when the heap has refused a String during the export running now; an export
// that raises a runtime error for what it read asks this first, since a refusal, not
// the program's input, may have made the input look wrong.
inline bool refused() { return Call::current() && Call::current()->refused(); }

// Runs an export's body. An exception that escapes, or a String the heap refused on
// the way, gives the neutral result (a host string or a table already made is freed).
template <class F>
auto guarded(F &&body) noexcept -> decltype(body())
{
    using R = decltype(body());
    Call call;
    try {
        if constexpr (std::is_void_v<R>) {
            body();
        } else {
            R result = body();
            if (!call.refused())
                return result;
            if constexpr (std::is_same_v<R, HostString>)
                HostStringFree(result);
            else if constexpr (std::is_same_v<R, KoltraTable>)
                discardTable(result);
        }
    } catch (...) {
    }
    return neutral<R>();
}

// guarded() for an export with text arguments: when one of them is too long to be
// held, the neutral result without running the body.
template <class F>
auto withTexts(std::initializer_list<const char *> texts, F &&body) noexcept -> decltype(body())
{
    using R = decltype(body());
    if (!textsFit(texts))
        return neutral<R>();
    return guarded(static_cast<F &&>(body));
}

}  // namespace koltra::frame

#endif
