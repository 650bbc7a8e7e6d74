// The CSV reader and writer of the koltra tool.
#include "cli/csv_format.h"

#include <cstring>

namespace cli {

CsvProblem readCsv(std::string_view text, char separator, CsvRecords &out)
{
    out = CsvRecords{};
    out.bytes.reserve(text.size() + text.size() / 8 + 16);
    out.recordStart.push_back(0);
    const char *p = text.data(), *end = p + text.size();
    long line = 1;
    // Bytes that end an unquoted field; found with memchr-like scans of a small set.
    auto special = [separator](char ch) { return ch == separator || ch == '\n' || ch == '\r' || ch == '\0' || ch == '"'; };
    if (p == end) {
        out.recordStart.clear();
        out.recordStart.push_back(0);
        return {};
    }
    while (p < end) {
        const long recordLine = line;
        out.recordLine.push_back(static_cast<uint32_t>(recordLine));
        size_t count = 0;
        for (;;) {  // one field
            out.fieldStart.push_back(static_cast<uint32_t>(out.bytes.size()));
            ++count;
            if (p < end && *p == '"') {
                const long openLine = line;
                ++p;
                for (;;) {
                    const char *q = p;
                    while (q < end && *q != '"' && *q != '\0') {
                        if (*q == '\n')
                            ++line;
                        ++q;
                    }
                    out.bytes.append(p, q);
                    if (q == end) {
                        out.recordStart.push_back(static_cast<uint32_t>(out.fieldStart.size() - count));
                        return {openLine, "a quoted field opened on this line has no closing quote"};
                    }
                    if (*q == '\0')
                        return {line, "a NUL byte, which a table cell cannot hold"};
                    p = q + 1;
                    if (p < end && *p == '"') {
                        out.bytes += '"';
                        ++p;
                        continue;
                    }
                    break;
                }
            }
            // Unquoted bytes, or what follows a closing quote up to the separator.
            const char *q = p;
            while (q < end && (!special(*q) || *q == '"'))
                ++q;
            out.bytes.append(p, q);
            p = q;
            if (p < end && *p == '\0')
                return {line, "a NUL byte, which a table cell cannot hold"};
            out.bytes += '\0';
            if (p < end && *p == separator) {
                ++p;
                continue;
            }
            break;
        }
        if (p < end) {  // a line end
            if (*p == '\r' && p + 1 < end && p[1] == '\n')
                ++p;
            ++p;
            ++line;
        }
        out.recordStart.push_back(static_cast<uint32_t>(out.fieldStart.size()));
        if (count > out.widest)
            out.widest = count;
    }
    return {};
}

void appendCsvRecord(std::string &out, const std::vector<std::string_view> &fields, char separator)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += separator;
        std::string_view field = fields[i];
        // A plain loop: find_first_of would search the set once per byte of the field.
        bool plain = !(field.empty() && fields.size() == 1);
        for (char ch : field)
            if (ch == separator || ch == '"' || ch == '\r' || ch == '\n') {
                plain = false;
                break;
            }
        if (plain) {
            out.append(field);
            continue;
        }
        out += '"';
        for (char ch : field) {
            if (ch == '"')
                out += '"';
            out += ch;
        }
        out += '"';
    }
    out += "\r\n";
}

}  // namespace cli
