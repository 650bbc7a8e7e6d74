// The separated reader (ITABREAD kinds 2 and 4) over any file, separator byte and strip
// bits. Beyond surviving, checks what must hold whatever the input:
//  - the strip bits change nothing for these kinds;
//  - kind 4 reads what kind 2 reads, its first line moved to the title line;
//  - a file of n lines gives n lines (kind 2), when none is too long and n fits;
//  - with a separator below 128 other than the double quote, in a file without double
//    quotes, a line with as many fields as the first one is its cells joined by the
//    separator again (up to a 0 byte, which ends a line's fields).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_file.h"
#include "fuzz_input.h"
#include "koltra.h"

namespace {

// Every cell of lines `first`..last, one text per line with cells joined by `s`.
std::vector<std::string> joined(KoltraTable t, int first, char s)
{
    std::vector<std::string> out;
    const int lines = static_cast<uint16_t>(ITABGETNUMLINES(t)), columns = static_cast<uint16_t>(ITABGETNUMCOLUMNS(t));
    for (int l = first; l <= lines; ++l) {
        std::string line;
        for (int c = 1; c <= columns; ++c) {
            if (c > 1)
                line += s;
            line += fuzz::take(ITABGET(t, static_cast<int16_t>(l), static_cast<int16_t>(c)));
        }
        out.push_back(std::move(line));
    }
    return out;
}

size_t count(const std::string &text, char c)
{
    size_t n = 0;
    for (char ch : text)
        n += ch == c;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static fuzz::MemoryFile file("separated_fuzz");
    fuzz::Input in(data, size);
    const uint8_t separator = in.byte();
    const uint8_t stripBits = in.byte() & 7;
    const std::string text(reinterpret_cast<const char *>(data) + std::min<size_t>(size, 2),
                           size - std::min<size_t>(size, 2));
    file.write(text);
    const char s = static_cast<char>(separator);

    KoltraTable plain = ITABREAD(file.dosName(), 2, separator);
    KoltraTable stripping = ITABREAD(file.dosName(), 2, static_cast<int16_t>(separator | stripBits << 8));
    KoltraTable titled = ITABREAD(file.dosName(), 4, separator);
    const std::vector<std::string> lines = fuzz::linesOf(text);
    bool tooLong = false;
    for (const std::string &line : lines)
        tooLong = tooLong || line.size() >= 31998;  // with its CR and LF, past the buffer

    if (plain) {
        const std::vector<std::string> cells = joined(plain, 1, s);
        fuzz::check(stripping && joined(stripping, 1, s) == cells, "the strip bits changed a separated read");
        if (titled) {
            std::vector<std::string> withTitle = joined(titled, 0, s);
            fuzz::check(withTitle == cells, "kind 4 read other cells than kind 2");
        } else {
            fuzz::check(cells.size() == 1, "kind 4 read nothing where kind 2 read more than one line");
        }
        fuzz::check(cells.size() == lines.size(), "lines other than the file's");
        const bool plainSeparator = separator > 0 && separator < 128 && s != '"' && text.find('"') == std::string::npos;
        if (plainSeparator) {
            // The first line's separators give the columns, a 0 byte in it included.
            const std::string &first = lines[0];
            for (size_t i = 0; i < lines.size(); ++i) {
                const std::string line = lines[i].substr(0, lines[i].find('\0'));
                if (count(line, s) == count(first, s))
                    fuzz::expectEqual("a line's cells joined", line, cells[i]);
            }
        }
    } else {
        fuzz::check(!stripping, "the strip bits made a separated read succeed");
        fuzz::check(!titled || lines.size() == 65536, "kind 4 read a file that kind 2 could not");
        fuzz::check(lines.empty() || tooLong || lines.size() > 65535, "a file of lines read as no table");
    }
    ITABDELETE(&plain);
    ITABDELETE(&stripping);
    ITABDELETE(&titled);
    HostTakeError();
    return 0;
}
