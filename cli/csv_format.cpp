// The CSV reader and writer of the koltra tool.
#include "cli/csv_format.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cli {
namespace {

// A table of the bytes that end a run of plain text.
std::array<bool, 256> stopsAt(std::initializer_list<char> bytes)
{
    std::array<bool, 256> stop{};
    for (char b : bytes)
        stop[static_cast<unsigned char>(b)] = true;
    return stop;
}

// The first byte from p on (before end) that ends an unquoted field: the separator, a
// line end or a NUL byte. Sixteen bytes at a time where SSE2 is there.
const char *fieldEnd(const char *p, const char *end, char separator, const std::array<bool, 256> &stop)
{
#if defined(__SSE2__)
    const __m128i sep = _mm_set1_epi8(separator), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    const __m128i nul = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, sep), _mm_cmpeq_epi8(v, lf)),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, nul)));
        if (const int bits = _mm_movemask_epi8(hit))
            return p + __builtin_ctz(static_cast<unsigned>(bits));
        p += 16;
    }
#endif
    while (p < end && !stop[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

}  // namespace

CsvProblem readCsv(std::string &&text, char separator, CsvRecords &out)
{
    out = CsvRecords{};
    out.recordStart.push_back(0);
    if (text.empty())
        return {};
    // Parsed in place: a field's bytes and its 0 byte take no more room than the field
    // and the separator, line end or quotes that close it, so the writing never
    // overtakes the reading. The one byte a last field without a line end needs is
    // added first (and is not read).
    const size_t size = text.size();
    out.bytes = std::move(text);
    out.bytes.push_back('\0');
    char *to = out.bytes.data();
    const char *base = to;
    const std::array<bool, 256> stop = stopsAt({separator, '\n', '\r', '\0'});
    const char *p = base, *end = p + size;
    long line = 1;
    auto finish = [&](CsvProblem problem) {
        out.bytes.resize(static_cast<size_t>(to - base));
        return problem;
    };
    while (p < end) {
        out.recordLine.push_back(static_cast<uint32_t>(line));
        size_t count = 0;
        char term;
        for (;;) {  // one field
            out.fieldStart.push_back(static_cast<uint32_t>(to - base));
            ++count;
            if (p < end && *p == '"') {
                const long openLine = line;
                ++p;
                for (;;) {
                    const char *q = p;
                    while (q < end && *q != '"' && *q != '\0') {
                        line += *q == '\n';
                        ++q;
                    }
                    std::memmove(to, p, static_cast<size_t>(q - p));
                    to += q - p;
                    if (q == end)
                        return finish({openLine, "a quoted field opened on this line has no closing quote"});
                    if (*q == '\0')
                        return finish({line, "a NUL byte, which a table cell cannot hold"});
                    p = q + 1;
                    if (p < end && *p == '"') {  // a doubled quote
                        *to++ = '"';
                        ++p;
                        continue;
                    }
                    break;
                }
            }
            // Unquoted bytes, or what follows a closing quote up to the separator.
            const char *q = fieldEnd(p, end, separator, stop);
            std::memmove(to, p, static_cast<size_t>(q - p));
            to += q - p;
            p = q;
            // The byte that ended the field, read before the field's 0 byte may cover it.
            term = p < end ? *p : '\n';
            if (term == '\0')
                return finish({line, "a NUL byte, which a table cell cannot hold"});
            *to++ = '\0';
            if (term == separator) {
                ++p;
                continue;
            }
            break;
        }
        if (p < end) {  // a line end
            p += term == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1;
            ++line;
        }
        out.recordStart.push_back(static_cast<uint32_t>(out.fieldStart.size()));
        if (count > out.widest)
            out.widest = count;
    }
    return finish({});
}

size_t csvRecordRoom(const std::vector<std::string_view> &fields)
{
    // Three bytes a table byte (UTF-8, or a quote doubled), two quotes and a separator
    // a field, and the line end.
    size_t room = 2;
    for (std::string_view f : fields)
        room += f.size() * 3 + 3;
    return room;
}

char *writeCsvRecord(char *to, const std::vector<std::string_view> &fields, char separator, Encoding e)
{
    // Bytes that make a field quoted, and those that also leave the plain copy below
    // (every byte from 80 on when it is written as UTF-8). Made once per separator.
    static char tablesFor = '\0';
    static Encoding encodingFor = Encoding::kBytes;
    static std::array<bool, 256> quoted{}, special{};
    if (tablesFor != separator || encodingFor != e || !quoted[static_cast<unsigned char>('"')]) {
        quoted = stopsAt({separator, '"', '\r', '\n'});
        special = quoted;
        for (int b = 0x80; b < 0x100 && e == Encoding::kUtf8; ++b)
            special[b] = true;
        tablesFor = separator, encodingFor = e;
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            *to++ = separator;
        std::string_view field = fields[i];
        // Most fields are plain ASCII text: copied as they are scanned.
        size_t k = 0;
        while (k < field.size() && !special[static_cast<unsigned char>(field[k])]) {
            to[k] = field[k];
            ++k;
        }
        bool plain = !(field.empty() && fields.size() == 1);
        for (size_t m = k; plain && m < field.size(); ++m)
            plain = !quoted[static_cast<unsigned char>(field[m])];
        if (plain) {
            to += k;
            to = writeFromTable(to, field.substr(k), e);
            continue;
        }
        *to++ = '"';
        for (size_t from = 0;;) {
            size_t q = field.find('"', from);
            to = writeFromTable(to, field.substr(from, q == std::string_view::npos ? q : q + 1 - from), e);
            if (q == std::string_view::npos)
                break;
            *to++ = '"';  // the quote doubled
            from = q + 1;
        }
        *to++ = '"';
    }
    *to++ = '\r';
    *to++ = '\n';
    return to;
}

void appendCsvRecord(std::string &out, const std::vector<std::string_view> &fields, char separator, Encoding e)
{
    const size_t old = out.size();
    out.resize(old + csvRecordRoom(fields));
    out.resize(static_cast<size_t>(writeCsvRecord(out.data() + old, fields, separator, e) - out.data()));
}

}  // namespace cli
