// Saving a sheet as comma-separated values and loading one back. Quoting keeps the
// difference between a number and a text that looks like one, so a sheet survives the
// round trip cell for cell.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "vtssdll/extent.h"
#include "vtssdll/sheet.h"

namespace {

// Deleter for File. unique_ptr calls it only for a non-null FILE, and it closes the file on every
// return path.
struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// True when the whole field is a decimal number: optional sign, digits with at most one
// point (at least one digit), optional exponent. Gives its value in *value.
bool readNumber(std::string_view field, double *value)
{
    // Checks the grammar itself before from_chars. "-1.5e3" passes; "1e", "." and "1.2.3" fail;
    // "inf" and "nan" fail because letters end the digit run.
    size_t i = 0, n = field.size();
    if (i < n && (field[i] == '+' || field[i] == '-'))
        ++i;
    size_t digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        if (field[i] >= '0' && field[i] <= '9')
            ++digits;
        else if (field[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return false;
    if (i < n && (field[i] == 'e' || field[i] == 'E')) {
        ++i;
        if (i < n && (field[i] == '+' || field[i] == '-'))
            ++i;
        size_t expDigits = 0;
        for (; i < n && field[i] >= '0' && field[i] <= '9'; ++i)
            ++expDigits;
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    // from_chars takes no leading '+'.
    std::string_view body = field[0] == '+' ? field.substr(1) : field;
    double v = 0;
    // A value out of range such as "1e999" sets ec, so that field counts as text and round-trips
    // unquoted as text.
    auto r = std::from_chars(body.data(), body.data() + body.size(), v);
    if (r.ec != std::errc() || r.ptr != body.data() + body.size() || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

void appendText(std::string &out, std::string_view text)
{
    double ignored;
    // Texts that read as numbers are quoted, so loading keeps them as text: the text 42 is written
    // as "42" in quotes. An empty text writes nothing.
    bool quote = readNumber(text, &ignored) ||
                 text.find_first_of(",\"\r\n") != std::string_view::npos;
    if (!quote) {
        out += text;
        return;
    }
    out += '"';
    for (char ch : text) {
        // Doubles embedded quotes, so a"b becomes "a""b".
        if (ch == '"')
            out += '"';
        out += ch;
    }
    out += '"';
}

// `quoted` records whether the field began with a quote, which lets the loader treat a quoted "42"
// as text.
struct Field {
    std::string text;
    bool quoted = false;
};

// Splits the file into records of fields; false for an unterminated quote.
bool parse(std::string_view data, std::vector<std::vector<Field>> &records)
{
    // Each pass reads one record, ended by CR, LF or CRLF. A final line break adds no empty
    // record, empty data gives none, and a blank line in the middle gives a record with one empty
    // field.
    size_t i = 0, n = data.size();
    while (i < n) {
        std::vector<Field> record;
        for (;;) {
            Field f;
            if (i < n && data[i] == '"') {
                f.quoted = true;
                ++i;
                for (;;) {
                    if (i >= n)
                        return false;
                    if (data[i] == '"') {
                        if (i + 1 < n && data[i + 1] == '"') {
                            f.text += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    f.text += data[i++];
                }
            }
            // Bytes after a closing quote are appended: "a"b yields the text ab, still marked
            // quoted.
            while (i < n && data[i] != ',' && data[i] != '\r' && data[i] != '\n')
                f.text += data[i++];  // unquoted bytes, or stray bytes after a quote
            record.push_back(std::move(f));
            if (i < n && data[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        if (i < n && data[i] == '\r')
            ++i;
        if (i < n && data[i] == '\n')
            ++i;
        records.push_back(std::move(record));
    }
    return true;
}

}  // namespace

extern "C" {

int16_t VtssSaveCsv(int32_t handle, const char *path)
{
    const vtss::Sheet *s = vtss::findSheet(handle);
    if (!s)
        return VTSS_ERROR_SHEET;
    if (!path)
        return VTSS_ERROR_FILE;
    File f(std::fopen(path, "wb"));
    if (!f)
        return VTSS_ERROR_FILE;
    // Row 0 and column 0 carry headings, so an extent of 2 rows and 3 columns writes 3 lines of 4
    // fields.
    const vtss::Extent e = vtss::fileExtent(*s);
    std::string line;
    bool ok = true;
    for (uint32_t r = 0; r <= e.rows && ok; ++r) {
        line.clear();
        for (uint32_t c = 0; c <= e.columns; ++c) {
            if (c > 0)
                line += ',';
            if (r == 0 || c == 0) {
                // Row 0 reads column headings by column, column 0 reads row headings by row, and
                // (0,0) is the corner. A missing heading is an empty field.
                const auto &headings = r == 0 ? s->columnHeadings : s->rowHeadings;
                auto it = headings.find(static_cast<uint16_t>(r == 0 ? c : r));
                std::string_view text = r == 0 && c == 0 ? std::string_view(s->corner)
                                        : it == headings.end() ? std::string_view()
                                                               : std::string_view(it->second);
                appendText(line, text);
                continue;
            }
            const vtss::Cell *cell = s->cell(static_cast<uint16_t>(r), static_cast<uint16_t>(c));
            // Numbers are written unquoted, so they load back as numbers. A missing cell is an
            // empty field.
            if (cell && cell->type == VTSS_TYPE_NUMBER)
                line += vtss::numberText(cell->number);
            else if (cell)
                appendText(line, cell->text);
        }
        line += "\r\n";
        // A failed write ends the row loop.
        ok = std::fwrite(line.data(), 1, line.size(), f.get()) == line.size();
    }
    // The flush result counts too; the file itself is closed by File on return.
    ok = std::fflush(f.get()) == 0 && ok;
    return ok ? VTSS_OK : VTSS_ERROR_FILE;
}

int16_t VtssLoadCsv(int32_t handle, const char *path)
{
    vtss::Sheet *s = vtss::findSheet(handle);
    if (!s)
        return VTSS_ERROR_SHEET;
    if (!path)
        return VTSS_ERROR_FILE;
    File f(std::fopen(path, "rb"));
    if (!f)
        return VTSS_ERROR_FILE;
    std::string data;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f.get())) > 0)
        data.append(chunk, got);
    // Tells a read error apart from reaching the end of the file.
    if (std::ferror(f.get()))
        return VTSS_ERROR_FILE;

    std::vector<std::vector<Field>> records;
    if (!parse(data, records))
        return VTSS_ERROR_FILE;
    // Sizes are checked before clearContents, so a rejected file leaves the sheet unchanged. The
    // +1 allows for the heading row and column: rowCount 100 admits 101 records.
    if (records.size() > static_cast<size_t>(s->rowCount()) + 1)
        return VTSS_ERROR_FILE;
    for (const auto &record : records)
        if (record.size() > static_cast<size_t>(s->columnCount()) + 1)
            return VTSS_ERROR_FILE;

    // Cells past the end of a short record stay cleared.
    s->clearContents();
    for (size_t r = 0; r < records.size(); ++r) {
        for (size_t c = 0; c < records[r].size(); ++c) {
            const Field &field = records[r][c];
            const auto row = static_cast<uint16_t>(r), column = static_cast<uint16_t>(c);
            // The corner is always assigned, even when empty.
            if (r == 0 && c == 0)
                s->corner = field.text;
            else if (r == 0 || c == 0) {
                // Empty headings are not stored.
                if (!field.text.empty())
                    (r == 0 ? s->columnHeadings[column] : s->rowHeadings[row]) = field.text;
            } else {
                double v;
                // An unquoted number becomes a number and a quoted one becomes text. An empty
                // unquoted field leaves the cell empty.
                if (!field.quoted && readNumber(field.text, &v))
                    s->setNumber(row, column, v);
                else if (!field.text.empty())
                    s->setText(row, column, field.text);
            }
        }
    }
    return VTSS_OK;
}

}  // extern "C"
