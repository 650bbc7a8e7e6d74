// The readers: plain lines, separated fields, the binary table file and fixed-position
// columns (see the header).
#include "table/file_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "host/byte_scan.h"
#include "table/buffered_file.h"
#include "table/line_block.h"
#include "text/fields.h"

namespace koltra {

namespace {

constexpr char kSpace = ' ';
constexpr char kDoubleQuote = '"';

// Runs of spaces at the ends of a cell are measured eight bytes at a time: fixed
// columns are mostly padding.
constexpr uint64_t kSpaces = 0x2020202020202020ull;

// The high bit of every byte of v that is not 0.
inline uint64_t nonZeroBytes(uint64_t v)
{
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    return (((v & low7) + low7) | v) & ~low7;
}

// The eight bytes at p, the first in the lowest byte.
inline uint64_t wordAt(const char *p)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap64(w);
    return w;
}

size_t trailingSpaces(std::string_view text)
{
    size_t n = 0;
    while (text.size() - n >= 8) {
        const uint64_t other = nonZeroBytes(wordAt(text.data() + text.size() - n - 8) ^ kSpaces);
        if (other)
            return n + static_cast<size_t>(__builtin_clzll(other)) / 8;
        n += 8;
    }
    if (text.size() >= 8 && n < text.size()) {
        // The rest is shorter than a word: the first word of the text, whose bytes past
        // the rest are spaces already counted.
        const uint64_t other = nonZeroBytes(wordAt(text.data()) ^ kSpaces);
        return other ? text.size() - 8 + static_cast<size_t>(__builtin_clzll(other)) / 8 : text.size();
    }
    while (n < text.size() && text[text.size() - n - 1] == kSpace)
        ++n;
    return n;
}

size_t leadingSpaces(std::string_view text)
{
    size_t n = 0;
    while (text.size() - n >= 8) {
        const uint64_t other = nonZeroBytes(wordAt(text.data() + n) ^ kSpaces);
        if (other)
            return n + static_cast<size_t>(__builtin_ctzll(other)) / 8;
        n += 8;
    }
    if (text.size() >= 8 && n < text.size()) {
        // The rest is shorter than a word: the last word of the text, whose bytes before
        // the rest are spaces already counted.
        const uint64_t other = nonZeroBytes(wordAt(text.data() + text.size() - 8) ^ kSpaces);
        return other ? text.size() - 8 + static_cast<size_t>(__builtin_ctzll(other)) / 8 : text.size();
    }
    while (n < text.size() && text[n] == kSpace)
        ++n;
    return n;
}

// `text` without spaces by strip mode (as stripChar with the space): a piece of `text`
// or, for modes above 3, of `scratch` (room for text.size() bytes, which may be where
// the text itself is).
inline __attribute__((always_inline)) std::string_view strippedSpaces(std::string_view text, int16_t mode, char *scratch)
{
    if (mode > 3) {
        // The scratch may be where the text is: bytes only move towards its start.
        size_t n = 0;
        for (char ch : text)
            if (ch != kSpace)
                scratch[n++] = ch;
        return std::string_view(scratch, n);
    }
    const auto bits = static_cast<uint16_t>(mode);
    if (bits & 2)
        text.remove_suffix(trailingSpaces(text));
    if (bits & 1)
        text.remove_prefix(leadingSpaces(text));
    return text;
}

// strippedSpaces (mode 1 to 3) of the `width` bytes at `at`, at most 16 and followed
// by readable bytes up to 16, in one comparison; `bytes` has a bit for each of them.
inline __attribute__((always_inline)) std::string_view strippedSixteen(const char *at, uint32_t width, uint32_t bytes,
                                                                     int mode)
{
    const uint32_t spaces = bytescan::Window16(at).equal(kSpace);
    const uint32_t others = ~spaces & bytes;
    if (!others)
        return {};
    const uint32_t from = mode & 1 ? static_cast<uint32_t>(__builtin_ctz(others)) : 0;
    // After the last byte that is not a space (31 - clz, a single bsr).
    const uint32_t end = mode & 2 ? static_cast<uint32_t>(31 ^ __builtin_clz(others)) + 1 : width;
    return std::string_view(at + from, end - from);
}

// strippedSpaces for a text followed by kTextSlack readable bytes: one comparison
// measures a text of up to 16 bytes.
inline __attribute__((always_inline)) std::string_view strippedSpacesWithSlack(std::string_view text, int16_t mode,
                                                                             char *scratch)
{
    static_assert(lineblock::kTextSlack >= 16);
    if (text.size() <= 16 && mode >= 1 && mode <= 3) {
        const auto width = static_cast<uint32_t>(text.size());
        return strippedSixteen(text.data(), width, (1u << width) - 1, mode);
    }
    return strippedSpaces(text, mode, scratch);
}

// strippedSpacesWithSlack for a strip mode known where it is compiled (kMode 0 to 3), or
// given at run time (kMode -1): a reader's loop is made once for each.
template <int kMode>
inline __attribute__((always_inline)) std::string_view strippedWithSlack(std::string_view text, int16_t mode,
                                                                       char *scratch)
{
    if constexpr (kMode < 0)
        return strippedSpacesWithSlack(text, mode, scratch);
    else if constexpr (kMode == 0)
        return text;
    else
        return strippedSpacesWithSlack(text, kMode, scratch);
}

uint16_t fail(Table &table)
{
    if (table.lines() > 0 || table.hasSlots())
        table.redimension(0, 0);
    return 0;
}

// The lines a reader has made, before the table that will hold them: the line count is
// known only at the end of the file, and the slot array is then made once, of exactly
// that size. Each line is made whole, with one request to the heap; a refusal fails the
// read, since a table with a line missing would pass for the file's content. Lines
// still held at the end are freed.
class GatheredLines {
public:
    // Room is made at once for the lines the file seems to hold (at most `most`), so
    // that gathering seldom moves them.
    GatheredLines(const BufferedFile &file, size_t most)
    {
        const size_t expected = file.estimatedLines() + file.estimatedLines() / 8 + 16;
        try {
            lines_.reserve(expected < most ? expected : most);
        } catch (const std::bad_alloc &) {
            // Gathering grows the array as it goes instead.
        }
    }
    GatheredLines(const GatheredLines &) = delete;
    GatheredLines &operator=(const GatheredLines &) = delete;
    ~GatheredLines()
    {
        for (String *cells : lines_)
            lineblock::free(cells);
    }

    size_t count() const { return lines_.size(); }

    // A line of `cells` cells holding texts[0..cells - 1], each followed by
    // lineblock::kTextSlack readable bytes; false when refused.
    bool add(uint32_t cells, const std::string_view *texts)
    {
        return add(lineblock::makeFilled(cells, texts, lineblock::TextEnds::kSlack));
    }
    // A line made by the caller, which the gathering now owns; false when null or
    // refused.
    __attribute__((always_inline)) bool add(String *line)
    {
        if (!line)
            return false;
        if (lines_.size() == lines_.capacity())
            return addGrowing(line);
        lines_.push_back(line);
        return true;
    }

    // The table gets `lines` lines of `columns` columns, and the lines gathered become
    // its lines from `first` on. False when its slot array is refused.
    bool moveInto(Table &table, uint16_t lines, uint16_t columns, uint16_t first)
    {
        table.redimension(lines, columns);
        if (!table.hasSlots())
            return false;
        // The new table's slots are all empty: the lines go straight in.
        std::copy(lines_.begin(), lines_.end(), table.slots() + first);
        lines_.clear();
        return true;
    }

private:
    __attribute__((noinline)) bool addGrowing(String *line)
    {
        try {
            lines_.push_back(line);
        } catch (const std::bad_alloc &) {
            lineblock::free(line);
            String::countRefusal();
            return false;
        }
        return true;
    }

    std::vector<String *> lines_;
};

uint16_t readPlainLines(BufferedFile &file, int16_t strip, Table &table)
{
    GatheredLines gathered(file, kPlainLinesCap);
    std::string scratch(file.capacity() + lineblock::kTextSlack, '\0');
    std::string_view texts[2];
    while (gathered.count() < kPlainLinesCap && file.skipLine() >= 0) {
        texts[1] = strip ? strippedSpacesWithSlack(file.line(), strip, scratch.data()) : file.line();
        if (!gathered.add(2, texts))
            return fail(table);
    }
    const size_t lines = gathered.count();
    if (file.lineTooLong() || lines == 0 || !gathered.moveInto(table, static_cast<uint16_t>(lines), 1, 1))
        return fail(table);
    return table.lines();
}

uint16_t readSeparated(BufferedFile &file, uint8_t s, bool titleLine, Table &table)
{
    if (file.skipLine() < 0)
        return fail(table);
    const uint32_t columns = separatedColumnCount(file.line(), s);
    if (columns > UINT16_MAX)
        return fail(table);
    // The separator byte taken as signed: 128 and above collapse runs.
    const auto code = static_cast<int16_t>(static_cast<int8_t>(s));
    // texts[0] (column 0) stays empty; quoted fields that lose more than their two
    // quotes are unquoted into the scratch, which holds a whole line.
    std::vector<std::string_view> texts(columns + 1);
    std::string scratch(file.capacity() + 1u + lineblock::kTextSlack, '\0');
    GatheredLines gathered(file, Table::kMaxLines + 1);
    // Lines beyond what a table holds fail the read rather than being cut: line 0 and
    // lines 1 to 65535 with a title line, lines 1 to 65535 without.
    const size_t most = Table::kMaxLines + (titleLine ? 1 : 0);
    do {
        if (gathered.count() == most)
            return fail(table);
        // Fields are picked from the line as a C text: a 0 byte ends it.
        static_assert(BufferedFile::kReadSlack >= kSplitSlack);
        const bool quotes = splitQuotedFields(file.line(), code, texts.data() + 1, columns, true);
        char *spare = scratch.data();
        for (uint32_t c = 1; c <= columns && quotes; ++c) {
            const std::string_view field = texts[c];
            if (field.size() >= 1 && field.front() == kDoubleQuote && field.back() == kDoubleQuote) {
                texts[c] = unquotedFieldView(field, spare);
                if (texts[c].data() == spare)
                    spare += texts[c].size();
            }
        }
        if (!gathered.add(columns + 1, texts.data()))
            return fail(table);
    } while (file.skipLine() >= 0);
    if (file.lineTooLong())
        return fail(table);
    const size_t lines = titleLine ? gathered.count() - 1 : gathered.count();
    if (lines == 0 || !gathered.moveInto(table, static_cast<uint16_t>(lines), static_cast<uint16_t>(columns),
                                         titleLine ? 0 : 1))
        return fail(table);
    return table.lines();
}

uint16_t readTableFile(BufferedFile &file, bool strip, Table &table)
{
    int32_t last = 0;
    const auto *buffer = reinterpret_cast<const unsigned char *>(file.windowAt(last));
    if (last < kTableFileHeader - 1 || buffer[0] != (kTableFileMagic & 0xFF) || buffer[1] != (kTableFileMagic >> 8))
        return fail(table);
    const uint16_t columns = static_cast<uint16_t>(buffer[3] | buffer[4] << 8);
    const uint16_t lines = static_cast<uint16_t>(buffer[5] | buffer[6] << 8);
    table.redimension(lines, columns);
    int64_t o = kTableFileHeader;
    // The cells the file holds are read; a file that ends early leaves the rest empty,
    // and a cell cut by the end of the file is not stored.
    for (uint32_t l = 1; l <= lines; ++l) {
        for (uint32_t c = 1; c <= columns; ++c) {
            if (o > last) {
                if (file.atEndOfFile())
                    return table.lines();
                int32_t r = static_cast<int32_t>(o);
                buffer = reinterpret_cast<const unsigned char *>(file.windowAt(r));
                last = r;
                o = 0;
                if (last < 0)
                    return table.lines();
            }
            const uint32_t length = buffer[o++];
            if (o + length > static_cast<int64_t>(last) + 1) {
                // The text runs past the buffer: the buffer moves to start with it.
                if (o != 0) {
                    int32_t r = static_cast<int32_t>(o);
                    buffer = reinterpret_cast<const unsigned char *>(file.windowAt(r));
                    last = r;
                    o = 0;
                }
                if (static_cast<int64_t>(length) > static_cast<int64_t>(last) + 1)
                    return table.lines();
            }
            if (length == 0)
                continue;
            std::string_view text(reinterpret_cast<const char *>(buffer + o), length);
            o += length;
            if (strip)
                while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
                    text.remove_suffix(1);
            table.putCell(static_cast<uint16_t>(l), static_cast<uint16_t>(c), text);
        }
    }
    return table.lines();
}

}  // namespace

uint32_t separatedColumnCount(std::string_view firstLine, uint8_t s)
{
    uint32_t columns = 1;
    if (s < 128) {
        for (char ch : firstLine)
            columns += static_cast<unsigned char>(ch) == s;
        return columns;
    }
    const auto c = static_cast<char>(256 - s);
    for (size_t i = 1; i < firstLine.size(); ++i)
        columns += firstLine[i] == c && firstLine[i - 1] != c;
    return columns;
}

int parseColumnTemplate(std::string_view columnTemplate, TemplateColumn (&columns)[kTemplateColumns + 1])
{
    for (TemplateColumn &column : columns)
        column = {};
    int highest = 0;
    for (size_t i = 0; i < columnTemplate.size() && i < UINT16_MAX; ++i) {
        const auto x = static_cast<unsigned char>(columnTemplate[i]);
        if (x < 'A' || x > '~')
            continue;
        TemplateColumn &column = columns[x - 64];
        if (column.start != 0)
            continue;  // a later run of a letter already seen
        size_t end = i;
        while (end < columnTemplate.size() && static_cast<unsigned char>(columnTemplate[end]) == x)
            ++end;
        column.start = static_cast<uint16_t>(i + 1);
        column.width = static_cast<uint16_t>(std::min<size_t>(end - i, INT16_MAX));
        highest = std::max(highest, x - 64);
    }
    return highest;
}

uint16_t readTextFile(const char *dosName, int16_t mode, int16_t opt, Table &table)
{
    const auto s = static_cast<uint8_t>(opt & 0xFF);
    const auto strip = static_cast<int16_t>((opt >> 8) & 7);
    const auto kind = static_cast<uint8_t>(mode & 0xFF);
    if (kind != kReadPlainLines && kind != kReadTableFile && kind != kReadSeparated && kind != kReadWithTitles)
        return fail(table);
    BufferedFile file;
    file.open(dosName, BufferedFile::kReaderCapacity,
              kind & 1 ? BufferedFile::kRawReading : BufferedFile::kTextReading);
    if (file.fileSize() == 0)
        return fail(table);
    uint16_t lines = 0;
    switch (kind) {
    case kReadPlainLines: lines = readPlainLines(file, strip, table); break;
    case kReadTableFile: lines = readTableFile(file, strip != 0, table); break;
    default: lines = readSeparated(file, s, kind == kReadWithTitles, table); break;
    }
    file.close();
    return lines;
}

namespace {

// A named column of a template as the line loop reads it: its window in the line, its
// cell, and its own piece of the scratch for a window padded with spaces or a text
// without spaces.
struct TemplateWindow {
    size_t from, width;
    int column;
    size_t room;
    // A bit for each byte of the window, when it is at most 16 bytes wide.
    uint32_t bytes;
};

// strippedWithSlack<kMode> (kMode 0 to 3) of the window at `at`, at most 16 bytes wide.
template <int kMode>
inline __attribute__((always_inline)) std::string_view strippedNarrow(const char *at, const TemplateWindow &w)
{
    if constexpr (kMode != 0)
        return strippedSixteen(at, static_cast<uint32_t>(w.width), w.bytes, kMode);
    return strippedWithSlack<kMode>(std::string_view(at, w.width), kMode, nullptr);
}

template <int kMode>
bool readTemplateLines(BufferedFile &file, const TemplateWindow *windows, int named, int highest, int16_t strip,
                       char *scratch, GatheredLines &gathered)
{
    // Columns that are not named stay empty.
    std::string_view texts[kTemplateColumns + 1];
    const auto cells = static_cast<uint32_t>(highest) + 1;
    size_t windowsEnd = 0;
    bool narrow = kMode >= 0;
    for (int n = 0; n < named; ++n) {
        windowsEnd = std::max(windowsEnd, windows[n].from + windows[n].width);
        narrow = narrow && windows[n].width <= 16;
    }
    while (file.skipLine() >= 0) {
        if (gathered.count() == Table::kMaxLines)
            return false;
        const std::string_view line = file.line();
        if (narrow && line.size() >= windowsEnd) {
            // Most templates are a few narrow columns: one comparison a window.
            for (int n = 0; n < named; ++n) {
                const TemplateWindow &w = windows[n];
                texts[w.column] = strippedNarrow<kMode>(line.data() + w.from, w);
            }
        } else {
            for (int n = 0; n < named; ++n) {
                const TemplateWindow &w = windows[n];
                char *own = scratch + w.room;
                // The window is padded with spaces where the line is shorter; one past
                // its end is all spaces, which its cell borrows rather than copies.
                std::string_view window;
                if (w.from + w.width <= line.size()) {
                    window = std::string_view(line.data() + w.from, w.width);
                } else if (w.from >= line.size()) {
                    window = lineblock::spaces(w.width);
                } else {
                    const size_t have = line.size() - w.from;
                    std::memcpy(own, line.data() + w.from, have);
                    std::memset(own + have, kSpace, w.width - have);
                    window = std::string_view(own, w.width);
                }
                texts[w.column] = strippedWithSlack<kMode>(window, strip, own);
            }
        }
        if (!gathered.add(cells, texts))
            return false;
    }
    return true;
}

}  // namespace

uint16_t readTemplateFile(const char *dosName, std::string_view columnTemplate, int16_t opt, Table &table)
{
    const auto strip = static_cast<int16_t>(opt / 256);
    TemplateColumn columns[kTemplateColumns + 1];
    const int highest = parseColumnTemplate(columnTemplate, columns);
    BufferedFile file;
    file.open(dosName, BufferedFile::kReaderCapacity, BufferedFile::kTextReading);
    if (file.fileSize() == 0 || highest == 0)
        return fail(table);
    TemplateWindow windows[kTemplateColumns];
    int named = 0;
    size_t scratchSize = 0;
    for (int k = 1; k <= highest; ++k) {
        if (columns[k].start == 0)
            continue;
        const uint32_t bytes = columns[k].width < 32 ? (1u << columns[k].width) - 1 : ~0u;
        windows[named++] = {columns[k].start - 1u, columns[k].width, k, scratchSize, bytes};
        scratchSize += columns[k].width;
    }
    std::string scratch(scratchSize + lineblock::kTextSlack, kSpace);
    GatheredLines gathered(file, Table::kMaxLines);
    bool read = false;
    switch (strip) {
    case 0: read = readTemplateLines<0>(file, windows, named, highest, strip, scratch.data(), gathered); break;
    case 1: read = readTemplateLines<1>(file, windows, named, highest, strip, scratch.data(), gathered); break;
    case 2: read = readTemplateLines<2>(file, windows, named, highest, strip, scratch.data(), gathered); break;
    case 3: read = readTemplateLines<3>(file, windows, named, highest, strip, scratch.data(), gathered); break;
    default: read = readTemplateLines<-1>(file, windows, named, highest, strip, scratch.data(), gathered); break;
    }
    const bool tooLong = file.lineTooLong();
    file.close();
    const size_t lines = gathered.count();
    if (!read || tooLong || lines == 0 ||
        !gathered.moveInto(table, static_cast<uint16_t>(lines), static_cast<uint16_t>(highest), 1))
        return fail(table);
    return table.lines();
}

}  // namespace koltra
