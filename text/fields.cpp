// Locating and picking fields of delimited text.
#include "text/fields.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/byte_scan.h"

namespace koltra {

namespace {

constexpr char kDoubleQuote = '"';

// The quote character of the field picker; see fieldQuoteChar().
uint8_t quoteChar = 0;

unsigned char separatorChar(int16_t separator) { return static_cast<unsigned char>(std::abs(int{separator}) & 0xFF); }

// The rules for a separator at t[i], for every splitter in this file.
//
// Whether the quotes let the separator end a field, moving the quote state past it:
// inside a quoted field only a separator right after the quote q counts, and a q right
// after a separator opens a quoted field.
inline __attribute__((always_inline)) bool passesQuotes(const unsigned char *t, size_t size, size_t i,
                                                        unsigned char q, bool &inQuote)
{
    if (inQuote) {
        if (t[i - 1] != q)
            return false;
        inQuote = false;
    }
    if (i + 1 < size && t[i + 1] == q)
        inQuote = true;
    return true;
}

// Whether the separator c ends a field: where runs count once, only the first of a run
// does (and none at the text's start).
inline __attribute__((always_inline)) bool endsField(const unsigned char *t, size_t i, unsigned char c,
                                                     bool runsCountOnce)
{
    return !runsCountOnce || (i != 0 && t[i - 1] != c);
}

}  // namespace

uint8_t fieldQuoteChar() { return quoteChar; }

const char *locateField(const char *text, int field, int16_t separator, int16_t *length)
{
    if (field < 1) {
        *length = 0;
        return nullptr;
    }
    if (!text)
        text = "";
    const unsigned char c = separatorChar(separator);
    const bool runsCountOnce = separator < 0;
    const unsigned char q = quoteChar;
    const auto *t = reinterpret_cast<const unsigned char *>(text);
    const size_t size = String::textView(text).size();

    int fieldNumber = 1;
    size_t begin = 0, end = size;
    bool inQuote = false;
    // Code 0 never occurs before the end of a C text: the whole text is field 1.
    if (c != 0) {
        for (const void *hit = std::memchr(t, c, size); hit;
             hit = std::memchr(static_cast<const unsigned char *>(hit) + 1, c,
                               size - (static_cast<const unsigned char *>(hit) - t) - 1)) {
            const size_t i = static_cast<size_t>(static_cast<const unsigned char *>(hit) - t);
            if (q != 0 && !passesQuotes(t, size, i, q, inQuote))
                continue;
            const bool counts = endsField(t, i, c, runsCountOnce);
            if (counts && ++fieldNumber > field) {
                end = i;
                break;
            }
            // Separators that do not count still move the field start past themselves.
            begin = i + 1;
        }
    }
    *length = fieldNumber < field ? int16_t{-1} : static_cast<int16_t>(end - begin);
    return text + begin;
}

String pickField(const char *text, int field, int16_t separator)
{
    int16_t length = 0;
    const char *p = locateField(text, field, separator, &length);
    return length > 0 ? String::fromBytes(p, length) : String();
}

String pickQuotedField(const char *text, int field, int16_t separator)
{
    int16_t length = 0;
    quoteChar = kDoubleQuote;
    const char *p = locateField(text, field, separator, &length);
    quoteChar = 0;
    if (length <= 0)
        return {};
    return unquotedField(std::string_view(p, static_cast<size_t>(length)));
}

String unquotedField(std::string_view field)
{
    if (field.empty() || field.front() != kDoubleQuote || field.back() != kDoubleQuote)
        return String::fromView(field);
    // Splitting at runs of quotes drops the enclosing quotes and joins the pieces with
    // one quote each, which turns every doubled quote inside into a single one.
    return pickFieldsIn(field, 1, 0, -kDoubleQuote);
}

std::string_view unquotedFieldView(std::string_view field, char *scratch)
{
    if (field.empty() || field.front() != kDoubleQuote || field.back() != kDoubleQuote)
        return field;
    // Without quotes inside, the join of pieces is just the inner bytes.
    if (field.size() >= 2 && !std::memchr(field.data() + 1, kDoubleQuote, field.size() - 2))
        return field.substr(1, field.size() - 2);
    // Otherwise the join pickFieldsIn makes of fields 1 to 9999 at runs of quotes.
    constexpr int kLastField = 9999;
    FieldWalker walker(field, -kDoubleQuote, false);
    std::string_view piece;
    size_t n = 0;
    for (int k = 1; k <= kLastField && walker.next(piece); ++k) {
        if (k > 1) {
            if (n >= static_cast<size_t>(String::kMaxLength))
                break;
            scratch[n++] = kDoubleQuote;
        }
        std::memcpy(scratch + n, piece.data(), piece.size());
        n += piece.size();
    }
    n = std::min(n, static_cast<size_t>(String::kMaxLength));
    while (n > 0 && scratch[n - 1] == kDoubleQuote)
        --n;
    return std::string_view(scratch, n);
}

namespace {

// Bit i set for every byte i of a 16-byte block of the text that is the separator,
// and the same for the 0 bytes; bytes past the text count as neither.
struct BlockMasks {
    uint32_t separators;
    uint32_t zeros;
};

inline BlockMasks blockMasks(const unsigned char *p, size_t available, unsigned char c)
{
    alignas(16) unsigned char tail[16];
    if (available < 16) {
        std::memset(tail, 0, sizeof tail);
        std::memcpy(tail, p, available);
        p = tail;
    }
    const bytescan::Window16 v(p);
    const uint32_t valid = available >= 16 ? 0xFFFFu : (1u << available) - 1;
    return {v.equal(c) & valid, v.equal(0) & valid};
}

// Set bits of a 16-bit mask.
constexpr auto kBitsOfByte = [] {
    std::array<uint8_t, 256> bits{};
    for (int i = 0; i < 256; ++i)
        bits[i] = static_cast<uint8_t>((i & 1) + (i >> 1 & 1) + (i >> 2 & 1) + (i >> 3 & 1) + (i >> 4 & 1) +
                                       (i >> 5 & 1) + (i >> 6 & 1) + (i >> 7 & 1));
    return bits;
}();
inline int bitsOf16(uint32_t m) { return kBitsOfByte[m & 0xFF] + kBitsOfByte[(m >> 8) & 0xFF]; }

// Which of 64 bytes of a text are the separator, the quote and 0: bit i for byte i;
// bytes past `available` count as none of them.
struct WordMasks {
    uint64_t separators;
    uint64_t quotes;
    uint64_t zeros;
};

inline WordMasks wordMasks(const unsigned char *p, size_t available, unsigned char c, unsigned char q,
                           bool readablePast)
{
    alignas(16) unsigned char tail[64];
    uint64_t valid = ~uint64_t{0};
    if (available < 64 && readablePast) {
        valid = (uint64_t{1} << available) - 1;
    } else if (available < 64) {
        std::memcpy(tail, p, available);
        std::memset(tail + available, 0xFF, 64 - available);
        p = tail;
        valid = (uint64_t{1} << available) - 1;
    }
    const bytescan::Window64 v(p);
    return {v.equal(c) & valid, v.equal(q) & valid, v.equal(0) & valid};
}

// Bits `from` to 63 (none for from = 64).
inline uint64_t bitsFrom(int from) { return from < 64 ? ~uint64_t{0} << from : 0; }

// The separators of one word that pass the quotes (passesQuotes, bit by bit): openers
// are the separators followed by the quote, closers those preceded by it. Moves the
// quote state across the word.
uint64_t separatorsPassingQuotes(uint64_t separators, uint64_t openers, uint64_t closers, bool &inQuote)
{
    uint64_t kept = separators;
    int at = 0;
    for (;;) {
        if (inQuote) {
            // Inside a quoted field only a closer passes; the separators before it do not.
            const uint64_t from = bitsFrom(at);
            const uint64_t close = closers & from;
            if (!close)
                return kept & ~from;
            const int c = __builtin_ctzll(close);
            kept &= ~(from & ((uint64_t{1} << c) - 1));
            inQuote = false;
            at = c;
        }
        const uint64_t open = openers & bitsFrom(at);
        if (!open)
            return kept;
        const int o = __builtin_ctzll(open);
        inQuote = true;
        at = o + 1;
    }
}

// splitQuotedFields for a positive code: every separator that passes the quotes ends a
// field. The text goes 64 bytes at a time; a word without quotes, outside a quoted
// field, takes its separators as they are.
bool splitAtEachSeparator(std::string_view text, unsigned char c, std::string_view *fields, uint32_t count,
                          bool readablePast)
{
    const unsigned char q = kDoubleQuote;
    const auto *t = reinterpret_cast<const unsigned char *>(text.data());
    size_t size = text.size();
    uint32_t k = 0;
    size_t begin = 0;
    bool inQuote = false;
    uint64_t anyQuote = 0;
    for (size_t base = 0; base < size; base += 64) {
        const WordMasks m = wordMasks(t + base, size - base, c, q, readablePast);
        uint64_t separators = m.separators;
        uint64_t quotes = m.quotes;
        if (m.zeros) {
            // A 0 byte ends the text.
            const uint64_t before = (m.zeros & (~m.zeros + 1)) - 1;
            separators &= before;
            quotes &= before;
            size = base + static_cast<size_t>(__builtin_ctzll(m.zeros));
        }
        const bool quoteNext = base + 64 < size && t[base + 64] == q;
        anyQuote |= quotes;
        if (inQuote || quotes || quoteNext) {
            const bool quoteBefore = base > 0 && t[base - 1] == q;
            const uint64_t openers = separators & ((quotes >> 1) | (uint64_t{quoteNext} << 63));
            const uint64_t closers = separators & ((quotes << 1) | uint64_t{quoteBefore});
            separators = separatorsPassingQuotes(separators, openers, closers, inQuote);
        }
        while (separators) {
            const size_t i = base + static_cast<size_t>(__builtin_ctzll(separators));
            separators &= separators - 1;
            fields[k++] = std::string_view(text.data() + begin, i - begin);
            begin = i + 1;
            if (k == count)
                return true;
        }
    }
    fields[k++] = std::string_view(text.data() + begin, size - begin);
    while (k < count)
        fields[k++] = std::string_view();
    return anyQuote != 0;
}

}  // namespace

bool splitQuotedFields(std::string_view text, int16_t separator, std::string_view *fields, uint32_t count,
                       bool readablePast)
{
    if (count == 0)
        return false;
    const unsigned char c = separatorChar(separator);
    if (separator > 0 && c != 0)
        return splitAtEachSeparator(text, c, fields, count, readablePast);
    const bool runsCountOnce = separator < 0;
    const unsigned char q = kDoubleQuote;
    const auto *t = reinterpret_cast<const unsigned char *>(text.data());
    size_t size = text.size();
    uint32_t k = 0;
    size_t begin = 0;
    if (c == 0) {
        // No separator: the whole C text is field 1.
        if (const void *nul = std::memchr(t, 0, size))
            size = static_cast<size_t>(static_cast<const unsigned char *>(nul) - t);
    } else {
        bool inQuote = false;
        // Each block gives the separators and 0 bytes in it; a 0 byte ends the text, so
        // separators after it are dropped. The rules for a separator are FieldWalker's.
        for (size_t base = 0; base < size; base += 16) {
            const BlockMasks m = blockMasks(t + base, size - base, c);
            uint32_t seps = m.separators;
            if (m.zeros) {
                seps &= (m.zeros & (~m.zeros + 1)) - 1;
                size = base + static_cast<size_t>(__builtin_ctz(m.zeros));
            }
            // The separators' positions are taken out first, two of them without
            // asking whether they are there (the count says how many are real), so
            // that the usual block costs no branch that depends on the text.
            size_t at[16];
            const int found = bitsOf16(seps);
            at[0] = base + static_cast<size_t>(__builtin_ctz(seps | 0x10000u));
            seps &= seps - 1;
            at[1] = base + static_cast<size_t>(__builtin_ctz(seps | 0x10000u));
            seps &= seps - 1;
            for (int j = 2; seps; ++j) {
                at[j] = base + static_cast<size_t>(__builtin_ctz(seps));
                seps &= seps - 1;
            }
            for (int j = 0; j < found; ++j) {
                const size_t i = at[j];
                if (!passesQuotes(t, size, i, q, inQuote))
                    continue;
                const bool counts = endsField(t, i, c, runsCountOnce);
                const size_t from = begin;
                begin = i + 1;
                if (counts) {
                    fields[k++] = std::string_view(text.data() + from, i - from);
                    if (k == count)
                        return true;
                }
            }
        }
    }
    fields[k++] = std::string_view(text.data() + begin, size - begin);
    while (k < count)
        fields[k++] = std::string_view();
    return true;
}

FieldWalker::FieldWalker(std::string_view text, int16_t separator, bool quoted)
    : text_(reinterpret_cast<const unsigned char *>(text.data())),
      size_(text.size()),
      separator_(separatorChar(separator)),
      runsCountOnce_(separator < 0),
      quoted_(quoted)
{
}

bool FieldWalker::next(std::string_view &field)
{
    if (done_)
        return false;
    const unsigned char c = separator_;
    const unsigned char q = kDoubleQuote;
    const auto *t = text_;
    for (;;) {
        // Code 0 names no separator: the whole text is field 1, as for a C text.
        const void *hit = c != 0 && pos_ < size_ ? std::memchr(t + pos_, c, size_ - pos_) : nullptr;
        if (!hit) {
            field = std::string_view(reinterpret_cast<const char *>(t) + begin_, size_ - begin_);
            done_ = true;
            return true;
        }
        const size_t i = static_cast<size_t>(static_cast<const unsigned char *>(hit) - t);
        pos_ = i + 1;
        if (quoted_ && !passesQuotes(t, size_, i, q, inQuote_))
            continue;
        const bool counts = endsField(t, i, c, runsCountOnce_);
        const size_t begin = begin_;
        // Separators that do not count still move the field start past themselves.
        begin_ = i + 1;
        if (counts) {
            field = std::string_view(reinterpret_cast<const char *>(t) + begin, i - begin);
            return true;
        }
    }
}

String pickFields(const char *text, int first, int count, int16_t separator)
{
    return pickFieldsIn(String::textView(text), first, count, separator);
}

String pickFieldsIn(std::string_view text, int first, int count, int16_t separator)
{
    if (count < 0)
        return {};
    if (count == 0)
        count = 9999;
    const char c = static_cast<char>(separatorChar(separator));
    // A text holds at most 32 768 fields, so the last field asked for is kept in range.
    const int last = static_cast<int>(std::min<long long>(static_cast<long long>(first) + count - 1, 32768));
    std::string joined;
    // Field numbers below 1 are empty fields that exist: each further one adds a
    // separator.
    for (int k = first + 1; k <= std::min(last, 0) && joined.size() < String::kMaxLength; ++k)
        joined += c;
    FieldWalker walker(text, separator, false);
    std::string_view field;
    bool firstFound = first < 1;
    for (int k = 1; k <= last && walker.next(field); ++k) {
        if (k < first)
            continue;
        if (k == first) {
            joined.assign(field);
            firstFound = true;
            continue;
        }
        if (joined.size() >= String::kMaxLength)
            break;
        joined += c;
        joined.append(field);
    }
    if (!firstFound)
        return {};
    if (joined.size() > String::kMaxLength)
        joined.resize(String::kMaxLength);
    if (separator < 0)
        while (!joined.empty() && joined.back() == c)
            joined.pop_back();
    return String::fromView(joined);
}

}  // namespace koltra
