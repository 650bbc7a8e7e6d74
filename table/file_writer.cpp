// Writing tables to files (see the header).
#include "table/file_writer.h"

#include <algorithm>

#include "table/buffered_file.h"
#include "table/file_reader.h"

namespace koltra {

namespace {

constexpr uint32_t kLongestCountedCell = 255;

// The writer's passes go down the lines, each a line block somewhere in the heap
// holding texts somewhere else: the blocks some lines ahead are asked for early, and the
// texts of the first cells once their blocks have come.
constexpr uint32_t kBlocksAhead = 16, kTextsAhead = 8;

inline void prefetchAhead(const Table &table, uint32_t l, bool texts)
{
    if (l + kBlocksAhead <= table.lines())
        if (const String *cells = table.slots()[l + kBlocksAhead])
            __builtin_prefetch(cells + 1);
    if (texts && l + kTextsAhead <= table.lines())
        if (const String *cells = table.slots()[l + kTextsAhead])
            __builtin_prefetch(cells[1].data());
}

// The longest cell of lines 1..n and columns 1..m.
uint32_t widestCell(const Table &table)
{
    uint32_t widest = 0;
    for (uint32_t l = 1; l <= table.lines(); ++l)
        if (prefetchAhead(table, l, false); const String *cells = table.line(static_cast<uint16_t>(l)))
            for (uint32_t c = 1; c <= table.columns(); ++c)
                widest = std::max<uint32_t>(widest, static_cast<uint32_t>(cells[c].length()));
    return widest;
}

}  // namespace

int16_t writeTableFile(const char *dosName, int16_t mode, const Table &table)
{
    const auto format = static_cast<uint8_t>(mode & 0xFF);
    uint32_t widest = 0;
    if (format == kWriteTableFile) {
        widest = widestCell(table);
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
        for (uint32_t l = 1; l <= lines && ok; ++l) {
            prefetchAhead(table, l, columns >= 1);
            const String *cells = columns >= 1 ? table.line(static_cast<uint16_t>(l)) : nullptr;
            ok = (cells ? file.putRecords(cells + 1, 1, BufferedFile::kRecordLine)
                        : file.putRecord(std::string_view(), BufferedFile::kRecordLine)) == 0;
        }
    } else if (format == kWriteTableFile) {
        const char header[kTableFileHeader] = {
            static_cast<char>(kTableFileMagic & 0xFF), static_cast<char>(kTableFileMagic >> 8),
            static_cast<char>(widest & 0xFF),
            static_cast<char>(columns & 0xFF), static_cast<char>(columns >> 8),
            static_cast<char>(lines & 0xFF), static_cast<char>(lines >> 8),
            0, 0,
        };
        ok = file.putRecord(std::string_view(header, sizeof header), BufferedFile::kRecordAsIs) == 0;
        for (uint32_t l = 1; l <= lines && ok; ++l) {
            prefetchAhead(table, l, columns >= 1);
            const String *cells = table.line(static_cast<uint16_t>(l));
            if (cells) {
                ok = file.putRecords(cells + 1, columns, BufferedFile::kRecordCounted) == 0;
                continue;
            }
            for (uint32_t c = 1; c <= columns && ok; ++c)
                ok = file.putRecord(std::string_view(), BufferedFile::kRecordCounted) == 0;
        }
    }
    file.close();
    return ok && !file.writeFailed() ? 0 : -1;
}

}  // namespace koltra
