// The template reader (ITABREADFMT) over any file, template and strip mode. Beyond
// surviving, checks what must hold whatever the input:
//  - a template without a character from "A" to "~" gives no table;
//  - a file of n lines gives n lines, when none is too long;
//  - the columns are the highest one the template names;
//  - every cell is its column's window of the line (the first run of its character),
//    padded with spaces past the line's end, then stripped of spaces by the mode;
//  - ITABREADFIXEDRECLENFILE reads what ITABREADFMT with strip mode 3 reads.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_file.h"
#include "fuzz_input.h"
#include "koltra.h"

namespace {

std::string strip(std::string s, int mode)
{
    if (mode > 3) {
        std::string out;
        for (char c : s)
            if (c != ' ')
                out += c;
        return out;
    }
    if (mode & 2)
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
    if (mode & 1)
        while (!s.empty() && s.front() == ' ')
            s.erase(0, 1);
    return s;
}

std::vector<std::string> cellsOf(KoltraTable t)
{
    std::vector<std::string> out;
    if (!t)
        return out;
    const int lines = static_cast<uint16_t>(ITABGETNUMLINES(t)), columns = static_cast<uint16_t>(ITABGETNUMCOLUMNS(t));
    for (int l = 1; l <= lines; ++l)
        for (int c = 1; c <= columns; ++c)
            out.push_back(fuzz::take(ITABGET(t, static_cast<int16_t>(l), static_cast<int16_t>(c))));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static fuzz::MemoryFile file("template_fuzz");
    fuzz::Input in(data, size);
    const int16_t opt = in.int16();
    const std::string columnTemplate = in.text();
    const size_t used = std::min(size, 3 + columnTemplate.size());
    const std::string text(reinterpret_cast<const char *>(data) + used, size - used);
    file.write(text);

    // Each column's first run in the template.
    struct Window {
        size_t start = 0, width = 0;
    } windows[63];
    int highest = 0;
    for (size_t i = 0; i < columnTemplate.size(); ++i) {
        const auto x = static_cast<unsigned char>(columnTemplate[i]);
        if (x < 'A' || x > '~' || windows[x - 64].width != 0)
            continue;
        size_t end = i;
        while (end < columnTemplate.size() && columnTemplate[end] == columnTemplate[i])
            ++end;
        windows[x - 64] = {i, end - i};
        highest = std::max(highest, x - 64);
    }

    KoltraTable t = ITABREADFMT(file.dosName(), columnTemplate.c_str(), opt);
    const std::vector<std::string> lines = fuzz::linesOf(text);
    if (highest == 0 || lines.empty()) {
        fuzz::check(t == nullptr, "a table without columns or lines");
        return 0;
    }
    if (!t) {
        bool tooLong = false;
        for (const std::string &line : lines)
            tooLong = tooLong || line.size() >= 31998;
        fuzz::check(tooLong || lines.size() > 65535, "a file of lines read as no table");
        return 0;
    }
    fuzz::check(static_cast<size_t>(static_cast<uint16_t>(ITABGETNUMLINES(t))) == lines.size(), "lines other than the file's");
    fuzz::check(ITABGETNUMCOLUMNS(t) == highest, "columns other than the template's highest");
    const int mode = opt / 256;
    if (mode >= 0 && mode <= 7) {
        for (size_t l = 0; l < lines.size(); ++l)
            for (int c = 1; c <= highest; ++c) {
                std::string expected;
                if (windows[c].width != 0) {
                    const std::string &line = lines[l];
                    expected = windows[c].start < line.size() ? line.substr(windows[c].start, windows[c].width) : "";
                    expected.resize(windows[c].width, ' ');
                    expected = strip(expected, mode);
                }
                fuzz::expectEqual("a cell", expected,
                                  fuzz::take(ITABGET(t, static_cast<int16_t>(l + 1), static_cast<int16_t>(c))));
            }
    }
    KoltraTable fixed = ITABREADFIXEDRECLENFILE(file.dosName(), columnTemplate.c_str());
    KoltraTable both = ITABREADFMT(file.dosName(), columnTemplate.c_str(), 0x300);
    fuzz::check(cellsOf(fixed) == cellsOf(both), "ITABREADFIXEDRECLENFILE other than strip mode 3");
    ITABDELETE(&fixed);
    ITABDELETE(&both);
    ITABDELETE(&t);
    HostTakeError();
    return 0;
}
