// Writing tables to files (see the header).
#include "table/file_writer.h"

#include <algorithm>

#include "table/buffered_file.h"
#include "table/file_reader.h"
#include "table/line_block.h"

namespace koltra {

namespace {

// A counted record gives each cell one length byte, so no cell may be longer than this.
constexpr uint32_t kLongestCountedCell = 255;

// The longest cell of lines 1..n and columns 1..m.
uint32_t widestCell(const Table &table)
{
    const uint32_t columns = table.columns();
    int widest = 0;
    for (uint32_t l = 1; l <= table.lines(); ++l)
        if (const String *cells = table.slots()[l])
            for (uint32_t c = 1; c <= columns; ++c)
                widest = std::max<int>(widest, lineblock::cell(cells, c).length());
    return static_cast<uint32_t>(widest);
}

}  // namespace

int16_t writeTableFile(const char *dosName, int16_t mode, const Table &table)
{
    // Only the low byte picks the format. Any other value still creates or empties the file below,
    // then writes nothing.
    const auto format = static_cast<uint8_t>(mode & 0xFF);
    uint32_t widest = 0;
    if (format == kWriteTableFile) {
        widest = widestCell(table);
        // Refused before the file is opened, so an existing file keeps its contents.
        if (widest > kLongestCountedCell)
            return -1;
    }
    BufferedFile file;
    file.open(dosName, BufferedFile::kReaderCapacity, BufferedFile::kWriting);
    if (!file.isOpen())
        return -1;
    const uint32_t lines = table.lines(), columns = table.columns();
    bool ok = true;
    // Cells are read straight from the line blocks; an unallocated line gives empty
    // cells.
    if (format == kWriteLines) {
        // Column 1 of every line; none when the table has no columns.
        String *const *slots = table.slots();
        ok = file.putRecordsOf(
                 lines,
                 [&](size_t i) { return columns >= 1 && slots[i + 1] ? &lineblock::cell(slots[i + 1], 1) : nullptr; },
                 BufferedFile::kRecordLine) == 0;
    } else if (format == kWriteTableFile) {
        // The magic, widest and 16-bit counts go low byte first: 300 lines, for instance, become
        // the bytes 0x2C and 0x01.
        const char header[kTableFileHeader] = {
            static_cast<char>(kTableFileMagic & 0xFF), static_cast<char>(kTableFileMagic >> 8),
            static_cast<char>(widest & 0xFF),
            static_cast<char>(columns & 0xFF), static_cast<char>(columns >> 8),
            static_cast<char>(lines & 0xFF), static_cast<char>(lines >> 8),
            0, 0,
        };
        ok = file.putRecord(std::string_view(header, sizeof header), BufferedFile::kRecordAsIs) == 0;
        // Each line is one batch of counted records, and the loop stops at the first batch that
        // fails.
        for (uint32_t l = 1; l <= lines && ok; ++l) {
            const String *cells = table.slots()[l];
            ok = file.putRecordsOf(
                     columns, [&](size_t i) { return cells ? &lineblock::cell(cells, uint32_t(i) + 1) : nullptr; },
                     BufferedFile::kRecordCounted) == 0;
        }
    }
    file.close();
    // Success needs every put to have given 0 and the file to report no failed write once closed.
    return ok && !file.writeFailed() ? 0 : -1;
}

}  // namespace koltra
