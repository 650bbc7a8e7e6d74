// Reading and writing table files for the koltra tool. The tool reads every file
// itself and builds the table through the exports; only the library's own separated
// text rules (--legacy) and its writers get a file, and that file is one the tool
// holds open.
#include "cli/table_files.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/csv_format.h"
#include "cli/file_paths.h"
#include "cli/xlsx_writer.h"

namespace cli {
namespace {

constexpr long kMaxLines = 65535;    // lines are 16-bit numbers
constexpr long kMaxColumns = 32767;  // so are columns, signed
constexpr long kMaxCell = 32767;     // the longest text a cell holds
constexpr long kMaxBinaryCell = 255; // a binary table file's length byte
constexpr long kMaxLegacyLine = 32000 - 2;  // the library's line buffer, less the line end
constexpr long kMaxPlainLines = 16128;      // the library stops its plain lines there

// Builds the "file: line N" prefix that every positioned Failure message in this file starts with.
std::string at(const std::string &file, long line) { return file + ": line " + std::to_string(line); }

std::string shownName(const std::string &path) { return path == "-" ? "standard input" : path; }

bool isCsvName(const std::string &path)
{
    // The comparison ignores case, so "data.CSV" counts as CSV. A name shorter than four bytes
    // never does.
    return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".csv") == 0;
}

// A new table of the given size, or a Failure naming the size the heap refused.
KoltraTable newTable(long lines, long columns, const std::string &file)
{
    // The limits are checked before the narrowing casts below. A count of 65 535 then becomes -1
    // as int16_t, and that is still the intended table size.
    if (lines > kMaxLines)
        throw Failure(kFailed, file + ": " + std::to_string(lines) + " lines, more than the 65 535 a table holds");
    if (columns > kMaxColumns)
        throw Failure(kFailed, file + ": " + std::to_string(columns) + " columns, more than the 32 767 a table holds");
    KoltraTable t = ITABNEW(static_cast<int16_t>(lines), static_cast<int16_t>(columns));
    // The line count is read back as uint16_t so that a 65 535-line table compares equal. Any
    // other mismatch, or no table at all, is reported as the heap refusing the size.
    if (!t || static_cast<uint16_t>(ITABGETNUMLINES(t)) != lines) {
        if (t)
            ITABDELETE(&t);
        throw Failure(kFailed, file + ": the far heap refused a table of " + std::to_string(lines) + " lines (see KOLTRA_HEAP_LIMIT)");
    }
    return t;
}

// A table loaded by the library's reader from binary table file bytes, checked whole
// first. Lines 1 to n; a table without lines, which that reader refuses, is made here.
KoltraTable loadBinary(std::string_view bytes, long lines, long columns, const std::string &file)
{
    // This path handles a file whose header announces no lines. A width of 0 is raised to 1
    // column.
    if (lines == 0)
        return newTable(0, columns ? columns : 1, file);
    // Sizes past the limits are passed to newTable only so that it throws its message naming the
    // limit.
    if (lines > kMaxLines || columns > kMaxColumns)
        return newTable(lines, columns, file);  // names the limit
    // The bytes are wrapped in a memory file so the library's reader can open them by name. The
    // checks in readBinary have already passed at this point.
    const MemoryFile input(bytes, file);
    KoltraTable t = ITABREAD(input.libraryName().c_str(), kKindBinary, 0);
    if (!t || static_cast<uint16_t>(ITABGETNUMLINES(t)) != lines) {
        if (t)
            ITABDELETE(&t);
        throw Failure(kFailed, file + ": the far heap refused a table of " + std::to_string(lines) + " lines (see KOLTRA_HEAP_LIMIT)");
    }
    return t;
}

KoltraTable readBinary(const std::string &bytes, const std::string &file)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t n = bytes.size();
    if (n < 9)
        throw Failure(kFailed, file + ": cut short inside the 9-byte header of a binary table file");
    // Both counts are little-endian 16-bit values in the header. For example, bytes 3–4 of 2C 01
    // give 300 columns.
    const long columns = b[3] | b[4] << 8, lines = b[5] | b[6] << 8;
    if (columns > kMaxColumns)
        throw Failure(kFailed, file + ": " + std::to_string(columns) + " columns, more than the 32 767 a table holds");
    size_t o = 9;
    for (long line = 1; line <= lines; ++line)
        for (long column = 1; column <= columns; ++column) {
            // o >= n catches a missing length byte, and the second test catches a cell whose bytes
            // run past the end. For example, with n = 12, o = 11 and b[11] = 3, the check gives 11
            // + 1 + 3 = 15 > 12, so the file is refused.
            if (o >= n || o + 1 + b[o] > n)
                throw Failure(kFailed, at(file, line) + ", column " + std::to_string(column) +
                                           ": the binary table file is cut short (its header announces " +
                                           std::to_string(lines) + " lines of " + std::to_string(columns) + " columns)");
            const size_t length = b[o++];
            if (std::memchr(b + o, 0, length))
                throw Failure(kFailed, at(file, line) + ", column " + std::to_string(column) + ": a NUL byte, which a table cell cannot hold");
            o += length;
        }
    // Bytes after the last announced cell are refused, not ignored.
    if (o != n)
        throw Failure(kFailed, file + ": " + std::to_string(n - o) + " bytes after the last cell the header announces");
    return loadBinary(bytes, lines, columns, file);
}

KoltraTable readCsvTable(std::string &&text, char separator, bool titles, const std::string &file)
{
    CsvRecords records;
    CsvProblem problem = readCsv(std::move(text), separator, records);
    if (!problem.what.empty())
        throw Failure(kFailed, at(file, problem.line) + ": " + problem.what);
    // count includes the title record when there is one.
    const long count = static_cast<long>(records.records());
    if (titles && count == 0)
        throw Failure(kFailed, file + ": no title line");
    const long lines = count - (titles ? 1 : 0);
    // Input with no records still gets one column, which loadBinary needs.
    const long columns = records.widest ? static_cast<long>(records.widest) : 1;
    if (lines > kMaxLines)
        throw Failure(kFailed, file + ": " + std::to_string(lines) + " lines, more than the 65 535 a table holds");
    if (columns > kMaxColumns)
        throw Failure(kFailed, file + ": " + std::to_string(columns) + " columns, more than the 32 767 a table holds");
    // The cells laid out as a binary table file, which the library's reader loads in one
    // pass; a cell longer than that format's 255 bytes, and the title line, are put one
    // by one afterwards.
    const long first = titles ? 1 : 0;
    // Fields lie end to end in records.bytes, each followed by one terminating byte. A field's
    // length is therefore the next field's start (or the end of the bytes) minus its own start
    // minus 1. For example, starts of 10 and 14 give 3.
    auto length = [&](long r, size_t f) {
        const size_t index = records.recordStart[r] + f;
        const size_t end = index + 1 < records.fieldStart.size() ? records.fieldStart[index + 1] : records.bytes.size();
        return static_cast<long>(end - records.fieldStart[index] - 1);
    };
    std::vector<std::string> titleLine;
    // The title line is copied out first, because the in-place layout below may overwrite its
    // bytes with the header.
    if (titles)
        for (size_t f = 0; f < records.fields(0); ++f) {
            if (length(0, f) > kMaxCell)
                throw Failure(kFailed, at(file, 1) + ", field " + std::to_string(f + 1) + ": longer than the 32 767 bytes a cell holds");
            titleLine.emplace_back(records.field(0, f));
        }
    // The header is the magic CB 1A, a zero byte, the column and line counts as little-endian
    // 16-bit values, and two zero bytes.
    const unsigned char header[9] = {0xCB, 0x1A, 0, static_cast<unsigned char>(columns & 0xFF), static_cast<unsigned char>(columns >> 8),
                                     static_cast<unsigned char>(lines & 0xFF), static_cast<unsigned char>(lines >> 8), 0, 0};
    // The common case, every record as wide as the widest and no cell over 255 bytes, is
    // laid out where the fields stand: a field's bytes and its 0 byte become its length
    // byte and its bytes. Nine bytes before the first line take the header.
    bool inPlace = lines > 0;
    for (long r = first; inPlace && r < count; ++r) {
        inPlace = records.fields(static_cast<size_t>(r)) == static_cast<size_t>(columns);
        for (size_t f = 0; inPlace && f < static_cast<size_t>(columns); ++f)
            inPlace = length(r, f) <= kMaxBinaryCell;
    }
    if (inPlace) {
        const size_t dataStart = records.fieldStart[records.recordStart[first]];
        // Nine zero bytes are prepended only when fewer than nine bytes (such as a short title
        // line, or none) precede the first data field. base then keeps the fieldStart offsets
        // valid.
        const size_t shift = dataStart >= 9 ? 0 : 9;
        if (shift)
            records.bytes.insert(0, shift, '\0');
        char *base = records.bytes.data() + shift;
        for (size_t k = records.recordStart[first]; k < records.fieldStart.size(); ++k) {
            const size_t start = records.fieldStart[k];
            // For the last field, the end is measured against the size before the shift, because
            // base already adds the shift.
            const size_t end = k + 1 < records.fieldStart.size() ? records.fieldStart[k + 1] : records.bytes.size() - shift;
            const size_t size = end - start - 1;
            // The field's bytes move one place forward over its terminator, and the length goes in
            // the freed first byte. For example, "ab" followed by its 0 byte becomes 02 'a' 'b'.
            std::memmove(base + start + 1, base + start, size);
            base[start] = static_cast<char>(size);
        }
        // The header lands immediately before the first data field, so the substring from headerAt
        // is a complete binary table file.
        const size_t headerAt = shift + dataStart - 9;
        std::memcpy(records.bytes.data() + headerAt, header, 9);
        OwnedTable t(loadBinary(std::string_view(records.bytes).substr(headerAt), lines, columns, file));
        for (size_t f = 0; f < titleLine.size(); ++f)
            ITABPUT(t.get(), 0, static_cast<int16_t>(f + 1), titleLine[f].c_str());
        return t.release();
    }
    // Written through a pointer: a length byte a cell, and no more text than was read.
    std::string layout(9 + static_cast<size_t>(lines * columns) + records.bytes.size(), '\0');
    char *to = layout.data();
    std::memcpy(to, header, 9);
    to += 9;
    // A Late cell is a field longer than 255 bytes. It is written as an empty cell in the layout
    // and put by ITABPUT once the table exists.
    struct Late {
        long record, field;
    };
    std::vector<Late> late;
    for (long r = first; r < count; ++r) {
        const size_t fields = records.fields(static_cast<size_t>(r));
        for (size_t f = 0; f < fields; ++f) {
            const long size = length(r, f);
            // The message uses recordLine, the record's line in the source text, rather than its
            // record index.
            if (size > kMaxCell)
                throw Failure(kFailed, at(file, records.recordLine[r]) + ", field " + std::to_string(f + 1) +
                                           ": longer than the 32 767 bytes a cell holds");
            if (size > kMaxBinaryCell) {
                late.push_back({r, static_cast<long>(f)});
                *to++ = '\0';
                continue;
            }
            *to++ = static_cast<char>(size);
            std::memcpy(to, records.field(static_cast<size_t>(r), f), static_cast<size_t>(size));
            to += size;
        }
        // Short records are padded with empty cells, so every line has the width the header
        // announces.
        for (size_t f = fields; f < static_cast<size_t>(columns); ++f)
            *to++ = '\0';  // the cells a short record leaves empty
    }
    // Trims the buffer to what was written, because the reserved size is only an upper bound.
    layout.resize(static_cast<size_t>(to - layout.data()));
    OwnedTable t(loadBinary(layout, lines, columns, file));
    for (const Late &cell : late)
        ITABPUT(t.get(), static_cast<int16_t>(cell.record + (titles ? 0 : 1)), static_cast<int16_t>(cell.field + 1),
                records.field(static_cast<size_t>(cell.record), static_cast<size_t>(cell.field)));
    for (size_t f = 0; f < titleLine.size(); ++f)
        ITABPUT(t.get(), 0, static_cast<int16_t>(f + 1), titleLine[f].c_str());
    return t.release();
}

KoltraTable readPlainLines(const std::string &text, const std::string &file)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    // Lines end at '\n', and one '\r' before it is dropped. Text ending in '\n' adds no empty last
    // line, and a last line without '\n' still counts. For example, "a\r\nb" gives "a" and "b".
    // Empty text gives a table of no lines.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        else if (end > start && text[end - 1] == '\r')
            --end;
        lines.emplace_back(text.data() + start, end - start);
        start = next;
    }
    // newTable enforces the line limit before any cell is checked.
    OwnedTable t(newTable(static_cast<long>(lines.size()), 1, file));
    std::string cell;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find('\0') != std::string_view::npos)
            throw Failure(kFailed, at(file, static_cast<long>(i + 1)) + ": a NUL byte, which a table cell cannot hold");
        if (static_cast<long>(lines[i].size()) > kMaxCell)
            throw Failure(kFailed, at(file, static_cast<long>(i + 1)) + ": longer than the 32 767 bytes a cell holds");
        // Copied into a string because the string_view is not NUL-terminated, and ITABPUT takes a
        // C string.
        cell.assign(lines[i]);
        ITABPUT(t.get(), static_cast<int16_t>(i + 1), 1, cell.c_str());
    }
    return t.release();
}

// Declared here because readLegacy calls it before its definition.
void checkNothingDropped(const std::string &text, char separator, int columns, const std::string &file);

// The library's own reader, given the text in a memory file the tool holds. What its
// rules would drop without a word is refused first.
KoltraTable readLegacy(const std::string &text, int kind, char separator, const std::string &file)
{
    long line = 1;
    size_t start = 0;
    // This first pass only checks each line; the library does the reading below.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (std::memchr(text.data() + start, 0, end - start))
            throw Failure(kFailed, at(file, line) + ": a NUL byte, which a table cell cannot hold");
        // The length excludes the '\n'. A line may have up to 31 998 bytes, or 31 999 when the
        // last one is '\r'. For example, 31 999 bytes ending in 'x' are refused.
        if (static_cast<long>(end - start) > kMaxLegacyLine + 1 ||
            (static_cast<long>(end - start) == kMaxLegacyLine + 1 && text[end - 1] != '\r'))
            throw Failure(kFailed, at(file, line) + ": longer than the 32 000 bytes a line may have with its line end");
        start = end + 1;
        ++line;
    }
    // Text ending in '\n' does not count an empty line after it, since start then equals the text
    // size.
    const long count = line - 1;
    if (kind == kKindPlain && count > kMaxPlainLines)
        throw Failure(kFailed, file + ": " + std::to_string(count) + " lines, more than the 16 128 plain lines the library reads");
    // For titled text, the title line does not count toward the table's lines.
    if (count - (kind == kKindTitled ? 1 : 0) > kMaxLines)
        throw Failure(kFailed, file + ": " + std::to_string(count) + " lines, more than the 65 535 a table holds");
    const MemoryFile input(text, file);
    OwnedTable t(ITABREAD(input.libraryName().c_str(), static_cast<int16_t>(kind), static_cast<unsigned char>(separator)));
    // The library's reader returns no table for empty input or a title line alone, so that case
    // gets its own message.
    if (!t)
        throw Failure(kFailed, file + ": no lines (or only a title line) to read");
    // Only the separated kinds can drop fields; the check runs only when a separator byte was
    // given.
    if ((kind == kKindSeparated || kind == kKindTitled) && separator > 0)
        checkNothingDropped(text, separator, t.columns(), file);
    return t.release();
}

// The library's separated reader keeps as many fields as the first line has separators
// and drops the rest of a longer line. Each line is split again by the same quoting
// rules (ITABFROMSTRING); a text field past the last column fails the read.
void checkNothingDropped(const std::string &text, char separator, int columns, const std::string &file)
{
    const std::string sep(1, separator);
    std::string line;
    long number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        ++number;
        line.assign(text, start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // This is a quick filter. With fewer separators than columns, the line cannot split into
        // more fields than columns, so it skips the split. For example, with 3 columns, "a;b;c" is
        // skipped and "a;b;c;d" is split.
        if (std::count(line.begin(), line.end(), separator) < columns)
            continue;  // no field past the last column
        // ITABFROMSTRING gives one field per line in column 1, split by the library's own quoting
        // rules.
        OwnedTable fields(ITABFROMSTRING(line.c_str(), sep.c_str()));
        // Only fields that hold text fail the read, so trailing empty fields such as "a;b;c;" with
        // 3 columns pass.
        for (int f = columns + 1; f <= fields.lines(); ++f)
            if (!fields.cell(f, 1).empty())
                throw Failure(kFailed, at(file, number) + ": field " + std::to_string(f) + " lies past the " + std::to_string(columns) +
                                           " columns the first line gives, and the library's rules (--legacy) would drop it");
    }
}

void checkedWrite(const OwnedTable &t, const TableTarget &target, int mode, long long expected)
{
    Output out(target.path);
    const std::string name = out.libraryTarget();
    // errno is cleared first, so the message shows only an error raised by this write.
    errno = 0;
    const bool refused = ITABWRITE(t.get(), name.c_str(), static_cast<int16_t>(mode), 0) != 0;
    const int error = errno;
    // The writer's return code alone is not trusted; the byte count must also match the size the
    // caller computed. commit is reached only when both checks pass.
    if (refused || out.writtenSize() != expected)
        throw Failure(kFailed, "cannot write " + out.name() + ": " + std::to_string(out.writtenSize()) + " of " +
                                   std::to_string(expected) + " bytes written (" + std::strerror(error) + ")");
    out.commit();
}

void writeCsv(const OwnedTable &t, const TableTarget &target)
{
    Output out(target.path);
    const int lines = t.lines(), columns = t.columns();
    // A terminal gets the bytes encoding's records rewritten by forPerson. In every other case the
    // encoding is applied inside writeCsvRecord.
    const bool person = out.toTerminal() && target.encoding == Encoding::kBytes;
    Progress progress("writing", lines);
    std::string record;
    // Records gather in a block that is written whenever the next would not fit.
    std::vector<char> block(256 * 1024);
    size_t used = 0;
    // The cells of lines 1 to n come from the library's binary writer in one pass (a
    // length byte and the bytes of each); a table with a cell too long for that format,
    // and the title line, are read cell by cell.
    std::string image;
    if (lines > 0) {
        const MemoryFile memory({}, target.path);
        // Mode 1 is the binary kind. If the writer fails, image stays empty and every line is read
        // cell by cell.
        if (ITABWRITE(t.get(), memory.libraryName().c_str(), 1, 0) == 0)
            image = memory.contents();
        const auto *h = reinterpret_cast<const unsigned char *>(image.data());
        // An image whose header does not match the table's size is discarded, which also leads to
        // the cell-by-cell path.
        if (image.size() < 9 || (h[3] | h[4] << 8) != columns || (h[5] | h[6] << 8) != lines)
            image.clear();
    }
    const auto *b = reinterpret_cast<const unsigned char *>(image.data());
    size_t o = 9;
    // held keeps the strings from ITABGET alive until the record is written. They are freed after
    // each record.
    std::vector<HostString> held(static_cast<size_t>(columns), nullptr);
    std::vector<std::string_view> fields(static_cast<size_t>(columns));
    for (int line = target.titles ? 0 : 1; line <= lines; ++line) {
        const bool fromImage = line > 0 && !image.empty();
        for (int c = 0; c < columns; ++c) {
            if (fromImage) {
                if (o >= image.size() || o + 1 + b[o] > image.size())
                    throw Failure(kFailed, "cannot write " + out.name() + ": the table's cells could not be read back");
                // The view points into image, so no cell is copied.
                fields[c] = std::string_view(image.data() + o + 1, b[o]);
                o += 1 + b[o];
                continue;
            }
            held[c] = ITABGET(t.get(), static_cast<int16_t>(line), static_cast<int16_t>(c + 1));
            fields[c] = std::string_view(HostStringData(held[c]), HostStringLength(held[c]));
        }
        if (person) {
            record.clear();
            appendCsvRecord(record, fields, target.separator, Encoding::kBytes);
            record = forPerson(record, stdout);
        }
        // Terminal records already have their exact size. Otherwise csvRecordRoom gives the room
        // that writeCsvRecord may need.
        const size_t room = person ? record.size() : csvRecordRoom(fields);
        // The block is flushed when the record would not fit. It grows once when a single record
        // is larger than the whole block.
        if (used + room > block.size()) {
            out.write(std::string_view(block.data(), used));
            used = 0;
            if (room > block.size())
                block.resize(room);
        }
        if (person) {
            std::memcpy(block.data() + used, record.data(), record.size());
            used += record.size();
        } else {
            // writeCsvRecord returns the end of what it wrote, and used is recomputed from that.
            used = static_cast<size_t>(writeCsvRecord(block.data() + used, fields, target.separator, target.encoding) - block.data());
        }
        // Image lines hold no HostStrings, so there is nothing to free for them.
        if (!fromImage)
            for (HostString &s : held)
                HostStringFree(s), s = nullptr;
        progress.step(line);
    }
    // Writes the records still in the block, which may be none.
    out.write(std::string_view(block.data(), used));
    out.commit();
}

}  // namespace

char separatorNamed(const std::string &option, Encoding e)
{
    // 0 means no separator was named, so separatorOf falls back to the file name.
    if (option.empty())
        return 0;
    if (option == "\\t" || option == "tab")
        return '\t';
    // The option is converted into the table's byte set. For example, a UTF-8 "§" (C2 A7) becomes
    // the single byte A7 and is accepted.
    std::string bytes = toTable(std::string(option), e, "--sep");
    if (bytes.size() != 1)
        throw Failure(kUsage, "--sep takes one character, not \"" + option + "\"");
    if (bytes[0] == '"' || bytes[0] == '\r' || bytes[0] == '\n')
        throw Failure(kUsage, "--sep cannot be a quote or a line end");
    return bytes[0];
}

char separatorOf(const TableSource &s)
{
    if (char sep = separatorNamed(s.separator, s.encoding))
        return sep;
    // The default applies only when no --sep was given.
    return isCsvName(s.path) ? ',' : ';';
}

KoltraTable readTable(const TableSource &s, int *kind)
{
    const std::string file = shownName(s.path);
    std::string bytes = readInput(s.path);
    int k = s.kind;
    if (k < 0) {
        // When the kind is not given, only the two magic bytes decide between a binary file and
        // separated text.
        bool binary = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xCB && static_cast<unsigned char>(bytes[1]) == 0x1A;
        k = binary ? kKindBinary : s.titles ? kKindTitled : kKindSeparated;
    }
    if (kind)
        *kind = k;
    if (k == kKindBinary) {
        // A binary kind that was asked for still needs the magic bytes.
        if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xCB || static_cast<unsigned char>(bytes[1]) != 0x1A)
            throw Failure(kFailed, file + ": not a binary table file (it does not start with the bytes CB 1A)");
        return readBinary(bytes, file);
    }
    // The separator is taken from the option before the text is converted, since separatorNamed
    // does its own conversion.
    const char separator = separatorOf(s);
    std::string text = toTable(std::move(bytes), s.encoding, file);
    // --legacy applies to every non-binary kind, plain text included, before the tool's own
    // readers.
    if (s.legacy)
        return readLegacy(text, k, separator, file);
    if (k == kKindPlain)
        return readPlainLines(text, file);
    return readCsvTable(std::move(text), separator, k == kKindTitled, file);
}

void writeTable(const OwnedTable &t, const TableTarget &target)
{
    const int lines = t.lines(), columns = t.columns();
    if (target.format == "csv") {
        writeCsv(t, target);
        return;
    }
    if (target.format == "xlsx") {
        writeXlsx(t, target.titles, target.path);
        return;
    }
    if (target.titles)
        for (int c = 1; c <= columns; ++c)
            if (!t.cell(0, c).empty())
                throw Failure(kFailed, "--to " + target.format + " has no title line: convert without --titles, or to csv or xlsx");
    long long expected = 0;
    // The expected size is 9 plus one length byte and the text of each cell. For example, 2×2
    // cells "a", "bc", "", "d" give 9 + 2 + 3 + 1 + 2 = 17.
    if (target.format == "bin") {
        expected = 9;
        for (int line = 1; line <= lines; ++line)
            for (int c = 1; c <= columns; ++c) {
                const long length = static_cast<long>(t.cell(line, c).size());
                // This is refused before anything is written, because a binary cell's length is
                // one byte.
                if (length > kMaxBinaryCell)
                    throw Failure(kFailed, "cannot write " + target.path + ": line " + std::to_string(line) + ", column " +
                                               std::to_string(c) + " holds " + std::to_string(length) +
                                               " bytes, more than the 255 a cell of a binary table file holds");
                expected += 1 + length;
            }
        checkedWrite(t, target, 1, expected);
        return;
    }
    // Plain text: column 1, one line each; anything that would not come back is refused.
    Output out(target.path);
    std::string block;
    for (int line = 1; line <= lines; ++line) {
        // Only column 1 is written, so text in any other column would be lost and is refused.
        for (int c = 2; c <= columns; ++c)
            if (!t.cell(line, c).empty())
                throw Failure(kFailed, "--to text holds column 1 only, and line " + std::to_string(line) + " has text in column " +
                                           std::to_string(c) + ": convert to csv or bin");
        const std::string cell = t.cell(line, 1);
        // A CR or LF inside a cell would split it into separate lines when the file is read back.
        if (cell.find_first_of("\r\n") != std::string::npos)
            throw Failure(kFailed, "--to text cannot hold the line end inside line " + std::to_string(line) + ": convert to csv or bin");
        appendFromTable(block, cell, target.encoding);
        // readPlainLines drops the '\r' again, so each line comes back as written.
        block += "\r\n";
        // The block is flushed at 64 KiB, which keeps memory bounded for large tables.
        if (block.size() >= 64 * 1024) {
            out.write(block);
            block.clear();
        }
    }
    out.write(block);
    out.commit();
}

}  // namespace cli
