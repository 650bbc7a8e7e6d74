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
        if (quoted_) {
            // Inside a quoted field only a separator right after a quote counts.
            if (inQuote_) {
                if (t[i - 1] != q)
                    continue;
                inQuote_ = false;
            }
            if (i + 1 < size_ && t[i + 1] == q)
                inQuote_ = true;
        }
        const bool counts = !runsCountOnce_ || (i != 0 && t[i - 1] != c);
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
