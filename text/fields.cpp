// Locating and picking fields of delimited text.
#include "text/fields.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace koltra {

namespace {

constexpr char kDoubleQuote = '"';

// The quote character of the field picker; see fieldQuoteChar().
uint8_t quoteChar = 0;

unsigned char separatorChar(int16_t separator) { return static_cast<unsigned char>(std::abs(int{separator}) & 0xFF); }

// A text too long to be held reads as empty, as it does everywhere.
size_t cTextLength(const char *text) { return static_cast<size_t>(std::max(String::textLength(text), 0)); }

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
    const size_t size = cTextLength(text);

    int fieldNumber = 1;
    size_t begin = 0, end = size;
    bool inQuote = false;
    // Code 0 never occurs before the end of a C text: the whole text is field 1.
    if (c != 0) {
        for (const void *hit = std::memchr(t, c, size); hit;
             hit = std::memchr(static_cast<const unsigned char *>(hit) + 1, c,
                               size - (static_cast<const unsigned char *>(hit) - t) - 1)) {
            const size_t i = static_cast<size_t>(static_cast<const unsigned char *>(hit) - t);
            if (q != 0) {
                // Inside a quoted field only a separator right after a quote counts.
                if (inQuote) {
                    if (t[i - 1] != q)
                        continue;
                    inQuote = false;
                }
                if (i + 1 < size && t[i + 1] == q)
                    inQuote = true;
            }
            const bool counts = !runsCountOnce || (i != 0 && t[i - 1] != c);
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
    String f = String::fromBytes(p, length);
    if (f.empty() || f.at(0) != kDoubleQuote || f.at(length - 1) != kDoubleQuote)
        return f;
    // Splitting at runs of quotes drops the enclosing quotes and joins the pieces with
    // one quote each, which turns every doubled quote inside into a single one.
    return pickFields(f.data(), 1, 0, -kDoubleQuote);
}

String pickFields(const char *text, int first, int count, int16_t separator)
{
    int16_t length = 0;
    const char *p = locateField(text, first, separator, &length);
    if (length < 0 || count < 0)
        return {};
    if (count == 0)
        count = 9999;
    const char c = static_cast<char>(separatorChar(separator));
    std::string joined(p, static_cast<size_t>(length));
    // A text holds at most 32 768 fields, so the last field asked for is kept in range.
    const int last = static_cast<int>(std::min<long long>(static_cast<long long>(first) + count - 1, 32768));
    for (int k = first + 1; k <= last && joined.size() < String::kMaxLength; ++k) {
        p = locateField(text, k, separator, &length);
        if (length < 0)
            break;
        joined += c;
        if (length > 0)
            joined.append(p, static_cast<size_t>(length));
    }
    if (joined.size() > String::kMaxLength)
        joined.resize(String::kMaxLength);
    if (separator < 0)
        while (!joined.empty() && joined.back() == c)
            joined.pop_back();
    return String::fromView(joined);
}

}  // namespace koltra
