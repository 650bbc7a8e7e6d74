// The binary table file reader (ITABREAD kind 1) over any file, and ITABWRITE mode 1
// against it. Beyond surviving, checks what must hold whatever the input:
//  - a file without the magic number gives no table; one with it gives the lines and
//    columns its header names (when it names any lines), and no cell longer than a
//    length byte can count;
//  - with the strip bits set, no cell ends in a byte up to 32;
//  - what ITABWRITE mode 1 writes of a table made from the input, ITABREAD kind 1
//    reads back cell for cell (stripped of trailing bytes up to 32 when asked).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_file.h"
#include "fuzz_input.h"
#include "koltra.h"

namespace {

uint16_t word(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::string stripped(std::string text)
{
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
        text.pop_back();
    return text;
}

// The file as it stands.
void readAny(fuzz::MemoryFile &file, const uint8_t *data, size_t size, bool strip)
{
    file.write(std::string_view(reinterpret_cast<const char *>(data), size));
    KoltraTable t = ITABREAD(file.dosName(), 1, strip ? 0x300 : 0);
    const bool magic = size >= 9 && data[0] == 0xCB && data[1] == 0x1A;
    if (!magic) {
        fuzz::check(t == nullptr, "a table from a file without the magic number");
        return;
    }
    const uint16_t columns = word(data + 3), lines = word(data + 5);
    if (lines == 0) {
        fuzz::check(t == nullptr, "a table from a file of no lines");
        return;
    }
    if (!t)
        return;  // the heap may refuse a header's worth of lines
    fuzz::check(static_cast<uint16_t>(ITABGETNUMLINES(t)) == lines, "lines other than the header's");
    fuzz::check(static_cast<uint16_t>(ITABGETNUMCOLUMNS(t)) == columns, "columns other than the header's");
    // Cells from the start of the file only: it holds at most one per byte.
    uint32_t seen = 0;
    for (uint32_t l = 1; l <= lines && seen < size; ++l)
        for (uint32_t c = 1; c <= columns && seen < size; ++c, ++seen) {
            const std::string cell = fuzz::take(ITABGET(t, static_cast<int16_t>(l), static_cast<int16_t>(c)));
            fuzz::check(cell.size() <= 255, "a cell longer than a length byte counts");
            fuzz::check(!strip || cell.empty() || static_cast<unsigned char>(cell.back()) > 32,
                        "a stripped cell ends in a byte up to 32");
        }
    ITABDELETE(&t);
}

// A table made from the input, written and read back.
void roundTrip(fuzz::MemoryFile &file, const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const bool strip = in.byte() & 1;
    const int lines = 1 + in.byte() % 9, columns = in.byte() % 7;
    std::vector<std::string> cells;
    KoltraTable t = ITABNEW(static_cast<int16_t>(lines), static_cast<int16_t>(columns));
    if (!t)
        return;
    for (int l = 1; l <= lines; ++l)
        for (int c = 1; c <= columns; ++c) {
            std::string cell = in.text().substr(0, 255);
            ITABPUT(t, static_cast<int16_t>(l), static_cast<int16_t>(c), cell.c_str());
            cells.push_back(std::move(cell));
        }
    ITABPUT(t, 0, 1, "title line, never written");
    fuzz::check(ITABWRITE(t, file.dosName(), 1, 0) == 0, "ITABWRITE mode 1 failed");
    ITABDELETE(&t);

    KoltraTable back = ITABREAD(file.dosName(), 1, strip ? 0x100 : 0);
    fuzz::check(back != nullptr, "the written file reads as no table");
    fuzz::check(ITABGETNUMLINES(back) == lines && ITABGETNUMCOLUMNS(back) == columns, "another shape read back");
    fuzz::check(fuzz::take(ITABGET(back, 0, 1)).empty(), "a title line read back");
    size_t i = 0;
    for (int l = 1; l <= lines; ++l)
        for (int c = 1; c <= columns; ++c, ++i) {
            const std::string expected = strip ? stripped(cells[i]) : cells[i];
            fuzz::expectEqual("a cell read back",
                              expected, fuzz::take(ITABGET(back, static_cast<int16_t>(l), static_cast<int16_t>(c))));
        }
    ITABDELETE(&back);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static fuzz::MemoryFile file("table_file_fuzz");
    readAny(file, data, size, false);
    readAny(file, data, size, true);
    roundTrip(file, data, size);
    HostTakeError();
    return 0;
}
