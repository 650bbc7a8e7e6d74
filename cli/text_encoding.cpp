// UTF-8 and Windows-1252 for the koltra tool.
#include "cli/text_encoding.h"

#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "cli/support.h"

namespace cli {
namespace {

// Code points of the bytes 80 to 9F in Windows-1252 (the rest equal their byte).
constexpr uint16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of a code point; -1 when it has none.
int byteOf(uint32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return 0x80 + i;
    return -1;
}

// The length of the run of ASCII bytes at the start of [p, end), eight at a time.
size_t asciiRun(const unsigned char *p, const unsigned char *end)
{
    const unsigned char *q = p;
    while (end - q >= 8) {
        uint64_t word;
        std::memcpy(&word, q, 8);
        if (word & 0x8080808080808080ull)
            break;
        q += 8;
    }
    while (q < end && *q < 0x80)
        ++q;
    return static_cast<size_t>(q - p);
}

[[noreturn]] void refuse(const std::string &file, long line, long column, const std::string &what)
{
    throw Failure(kFailed, file + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what);
}

}  // namespace

Encoding encodingNamed(const std::string &name)
{
    for (const char *n : {"utf-8", "utf8"})
        if (!strcasecmp(name.c_str(), n))
            return Encoding::kUtf8;
    for (const char *n : {"cp1252", "windows-1252", "latin-1", "latin1", "iso-8859-1"})
        if (!strcasecmp(name.c_str(), n))
            return Encoding::kBytes;
    throw Failure(kUsage, "unknown encoding \"" + name + "\" (utf-8, cp1252 or latin-1)");
}

std::string toTable(std::string &&bytes, Encoding e, const std::string &file)
{
    if (e == Encoding::kBytes)
        return std::move(bytes);
    size_t start = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t n = bytes.size();
    size_t i = start + asciiRun(b + start, b + n);
    if (i == n) {  // plain ASCII, the common case
        if (start)
            bytes.erase(0, start);
        return std::move(bytes);
    }
    // Decoded in place: a character's byte is never longer than its UTF-8 form, so the
    // writing never overtakes the reading.
    char *const out = bytes.data();
    char *to = out;
    std::memmove(to, b + start, i - start);
    to += i - start;
    // Line and column of the character being decoded, for messages: the text decoded so
    // far has one byte a character and the same line ends.
    auto where = [&](size_t, long &line, long &column) {
        line = 1;
        const char *lineStart = out;
        for (const char *k = out; k < to; ++k)
            if (*k == '\n')
                ++line, lineStart = k + 1;
        column = 1 + (to - lineStart);
    };
    while (i < n) {
        unsigned char c = b[i];
        if (c < 0x80) {
            size_t run = asciiRun(b + i, b + n);
            std::memmove(to, b + i, run);
            to += run, i += run;
            continue;
        }
        int length = c >= 0xF0 ? (c <= 0xF4 ? 4 : 0) : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        uint32_t cp = length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            if ((b[i + k] & 0xC0) != 0x80)
                valid = false;
            cp = cp << 6 | (b[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if (valid && ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                      (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
            valid = false;
        long line, column;
        if (!valid) {
            where(i, line, column);
            refuse(file, line, column, "not UTF-8 (name the file's encoding with --encoding cp1252 or latin-1)");
        }
        int byte = byteOf(cp);
        if (byte < 0) {
            where(i, line, column);
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", cp);
            refuse(file, line, column, std::string("the character ") + code + " has no place in a table's character set (Windows-1252)");
        }
        *to++ = static_cast<char>(byte);
        i += length;
    }
    bytes.resize(static_cast<size_t>(to - out));
    return std::move(bytes);
}

char *writeFromTable(char *to, std::string_view table, Encoding e)
{
    const auto *p = reinterpret_cast<const unsigned char *>(table.data()), *end = p + table.size();
    if (e == Encoding::kBytes || table.empty()) {
        std::memcpy(to, p, table.size());
        return to + table.size();
    }
    while (p < end) {
        if (*p < 0x80) {
            size_t run = asciiRun(p, end);
            std::memcpy(to, p, run);
            to += run, p += run;
            continue;
        }
        uint32_t cp = *p < 0xA0 ? kHigh[*p - 0x80] : *p;
        ++p;
        if (cp < 0x800) {
            *to++ = static_cast<char>(0xC0 | cp >> 6);
        } else {
            *to++ = static_cast<char>(0xE0 | cp >> 12);
            *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return to;
}

void appendFromTable(std::string &out, std::string_view table, Encoding e)
{
    const size_t old = out.size();
    out.resize(old + table.size() * 3);
    out.resize(static_cast<size_t>(writeFromTable(out.data() + old, table, e) - out.data()));
}

}  // namespace cli
