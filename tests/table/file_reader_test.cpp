// The readers on files made here: line ends, read kinds and strip modes, separators
// below and above 128, the binary table file whole and cut, templates, the limits of
// the buffer and of a table, and files that are not there.
#include "table/file_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "support/temp_folder.h"
#include "table/buffered_file.h"
#include "table/table.h"
#include "text/fields.h"
#include "text/positions.h"

using koltra::Table;
using testing_support::TempFolder;

namespace {

using Lines = std::vector<std::vector<std::string>>;

// Lines first..lines() of a table, every column from 1.
Lines contents(const Table &t, uint16_t first = 1)
{
    Lines out;
    for (uint32_t l = first; l <= t.lines(); ++l) {
        std::vector<std::string> cells;
        for (uint32_t c = 1; c <= t.columns(); ++c)
            cells.emplace_back(t.cellText(static_cast<uint16_t>(l), static_cast<uint16_t>(c)));
        out.push_back(cells);
    }
    return out;
}

std::string show(const Lines &lines)
{
    std::string out;
    for (const auto &cells : lines) {
        out += "[";
        for (size_t c = 0; c < cells.size(); ++c)
            out += (c ? "|" : "") + cells[c];
        out += "]";
    }
    return out;
}

struct ReadCase {
    std::string bytes;
    int16_t mode, opt;
    std::string expected;  // show() of the table; "" for a failed read
};

void runCases(const std::vector<ReadCase> &cases)
{
    TempFolder folder;
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " opt " << c.opt << " bytes \"" << c.bytes << '"');
        const std::string name = folder.write("case.txt", c.bytes);
        Table t;
        const uint16_t lines = koltra::readTextFile(name.c_str(), c.mode, c.opt, t);
        EXPECT_EQ(lines, t.lines());
        EXPECT_EQ(show(contents(t, (c.mode & 0xFF) == 4 && lines ? 0 : 1)), c.expected);
    }
}

TEST(ReadTextFile, LineEnds)
{
    runCases({
        {"a\r\nb", 0, 0, "[a][b]"},            // no final line end
        {"a\r\nb\r\n", 0, 0, "[a][b]"},        // none after the last LF
        {"a\rb\n", 0, 0, "[a\rb]"},            // a lone CR is text
        {"a\r", 0, 0, "[a]"},                  // ... but not right before the end
        {"\n", 0, 0, "[]"},
        {"\n\n", 0, 0, "[][]"},
        {"\r\n", 0, 0, "[]"},
        {"a\x1A", 0, 0, "[a\x1A]"},            // Ctrl-Z is text
        {"a\x1A\r\n\x1A", 0, 0, "[a\x1A][\x1A]"},
        {std::string("a\0b\nc", 5), 0, 0, std::string("[a\0b][c]", 8)},
        {"a\tb\n", 0, 0, "[a\tb]"},
        {"", 0, 0, ""},                        // an empty file fails
    });
}

TEST(ReadTextFile, KindsAndStripModes)
{
    const std::string text = "  a b  \n x\n";
    runCases({
        {text, 0, 0x000, "[  a b  ][ x]"},
        {text, 0, 0x100, "[a b  ][x]"},
        {text, 0, 0x200, "[  a b][ x]"},
        {text, 0, 0x300, "[a b][x]"},
        {text, 0, 0x400, "[ab][x]"},
        {text, 0, 0x700, "[ab][x]"},
        {text, 0, static_cast<int16_t>(0xF8FF), "[  a b  ][ x]"},  // bits 11-15 and the separator ignored
        {text, 0x100, 0, "[  a b  ][ x]"},     // only the low 8 bits are the kind
        {text, 3, 0, ""},
        {text, 5, 0, ""},
        {text, 6, 0, ""},
        {text, 255, 0, ""},
        {text, 2, 0x300, "[  a b  ][ x]"},     // no stripping for separated text
    });
}

TEST(ReadTextFile, SeparatedKinds)
{
    runCases({
        // Three separators in the first line give 4 columns; the fifth field is dropped.
        {"x;\"a;b\";c\n1;2;3;4;5\n", 2, ';', "[x|a;b|c|][1|2|3|4]"},
        // The first line's separators are counted with quotes not considered.
        {"\"a;b\";c\nd;e;f\n", 2, ';', "[\"a|b\"|c][d|e|f]"},
        {"a;b\n\"x;y\";z\n", 2, ';', "[a|b][\"x|y\"]"},  // a quote opening a line opens nothing
        {"a;b\nc;\"x;y\"\n", 2, ';', "[a|b][c|x;y]"},
        {"a;b\nc;\"say \"\"hi\"\"\"\n", 2, ';', "[a|b][c|say \"hi]"},
        {"a;b\nc;\"\n", 2, ';', "[a|b][c|]"},          // a lone quote
        {"a;b\nc;\"x\n", 2, ';', "[a|b][c|\"x]"},      // a quote never closed
        {"a;b\n\nc\n", 2, ';', "[a|b][|][c|]"},        // missing fields are empty
        {"a;b\n", 2, 0, "[a;b]"},                      // separator 0: whole lines
        {"a\tb\n", 2, 9, "[a|b]"},
        {std::string("a;b;c\nd\0;e;f\n", 13), 2, ';', "[a|b|c][d||]"},  // 0 ends the line's fields
        // 128 and above: runs of character 256 - s split once; a leading run opens
        // no field, a trailing one an empty field.
        {"a  b c \nx y\n", 2, 256 - ' ', "[a|b|c|][x|y||]"},
        {"  a  b\n  c d  e\n", 2, 256 - ' ', "[a|b][c|d]"},
        {"a,,b\n,,c,,d,\n", 2, 256 - ',', "[a|b][c|d]"},
        {"a\xE9\xE9" "b\n", 2, 0x100 - 0x17, "[a\xE9\xE9" "b]"},  // 0xE9 itself is no separator
        // Kind 4: the first line goes to line 0.
        {"h1;h2\na;b\nc;d\n", 4, ';', "[h1|h2][a|b][c|d]"},
        {"h1;h2\n", 4, ';', ""},                       // only a title line: no table
        {"h1;h2\na\n", 2, ';', "[h1|h2][a|]"},
    });
}

TEST(ReadTextFile, SeparatedCellsAreWhatPickQuotedFieldGives)
{
    // Lines of every mix of a letter, the separator, the quote and a space; each cell
    // must equal the quote-aware picker's field of the same line.
    const char alphabet[] = {'a', ';', '"', ' '};
    std::string file = "1;2;3;4;5;6;7\n";
    std::vector<std::string> lines;
    for (int n = 0; n < 4 * 4 * 4 * 4 * 4 * 4; ++n) {
        std::string line;
        for (int i = 0, v = n; i < 6; ++i, v /= 4)
            line += alphabet[v % 4];
        lines.push_back(line);
        file += line + "\r\n";
    }
    TempFolder folder;
    const std::string name = folder.write("mix.txt", file);
    for (int16_t separator : {int16_t(';'), int16_t(256 - ';'), int16_t('"')}) {
        SCOPED_TRACE(separator);
        Table t;
        ASSERT_EQ(koltra::readTextFile(name.c_str(), 2, separator, t), lines.size() + 1);
        const auto code = static_cast<int16_t>(static_cast<int8_t>(separator));
        for (size_t i = 0; i < lines.size(); ++i)
            for (uint16_t c = 1; c <= t.columns(); ++c)
                ASSERT_EQ(t.cellText(static_cast<uint16_t>(i + 2), c),
                          koltra::pickQuotedField(lines[i].c_str(), c, code).view())
                    << '"' << lines[i] << "\" column " << c;
    }
}

TEST(ReadTextFile, ColumnCountOfTheFirstLine)
{
    struct Case {
        const char *line;
        uint8_t s;
        uint32_t columns;
    } cases[] = {
        {"a;b;c", ';', 3},   {";;", ';', 3},       {"\"a;b\"", ';', 2}, {"abc", ';', 1},
        {"", ';', 1},        {"a  b", 224, 2},     {"  a", 224, 1},     {"a  ", 224, 2},
        {" ", 224, 1},       {"a b c", 224, 3},    {"a,,b,", 212, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.line << "\" " << int(c.s));
        EXPECT_EQ(koltra::separatedColumnCount(c.line, c.s), c.columns);
    }
}

// The golden bytes: 1 line, 3 columns "ab", "", "c".
const std::string kGolden("\xCB\x1A\x02\x03\x00\x01\x00\x00\x00\x02" "ab\x00\x01" "c", 15);

TEST(ReadTextFile, BinaryTableFiles)
{
    std::string twoLines("\xCB\x1A\x05\x02\x00\x02\x00\x00\x00", 9);
    twoLines += std::string("\x01x\x04y  \t\x00\x02\xE9\xE9", 11);
    runCases({
        {kGolden, 1, 0, "[ab||c]"},
        {kGolden, 1, 0x300, "[ab||c]"},
        {twoLines, 1, 0, "[x|y  \t][|\xE9\xE9]"},
        {twoLines, 1, 0x100, "[x|y][|\xE9\xE9]"},   // strip: trailing bytes up to 32 go
        {kGolden.substr(0, 14), 1, 0, "[ab||]"},        // a cut last cell is not stored
        {kGolden.substr(0, 12), 1, 0, "[ab||]"},        // cells missing: empty
        {kGolden.substr(0, 9), 1, 0, "[||]"},
        {kGolden.substr(0, 8), 1, 0, ""},               // shorter than the header
        {"\xCA\x1A" + kGolden.substr(2), 1, 0, ""},    // no magic number
        {std::string("\xCB\x1A\x00\x02\x00\x00\x00\x00\x00", 9), 1, 0, ""},  // 0 lines
        {kGolden, 0, 0, std::string("[\xCB\x1A\x02\x03\x00\x01\x00\x00\x00\x02" "ab\x00\x01" "c]", 17)},
    });
}

TEST(ReadTextFile, HeaderAnnouncingTheLargestTableOnANineByteFile)
{
    TempFolder folder;
    const std::string name = folder.write("big.tab", std::string("\xCB\x1A\xFF\xFF\xFF\xFF\xFF\x00\x00", 9));
    Table t;
    EXPECT_EQ(koltra::readTextFile(name.c_str(), 1, 0, t), 65535);
    EXPECT_EQ(t.columns(), 65535);
    EXPECT_EQ(t.line(1), nullptr);  // nothing was read, nothing was allocated
    EXPECT_EQ(t.line(65535), nullptr);
}

TEST(ReadTextFile, BinaryCellsAcrossManyBufferFills)
{
    // 3000 lines of 5 cells of up to 255 bytes: about 1.9 MB, so cells straddle the
    // buffer's end again and again.
    std::string file("\xCB\x1A\xFF\x05\x00\xB8\x0B\x00\x00", 9);
    std::vector<std::string> cells;
    uint32_t seed = 7;
    for (int i = 0; i < 3000 * 5; ++i) {
        seed = seed * 1103515245u + 12345u;
        const size_t length = (seed >> 16) % 256;
        std::string cell(length, static_cast<char>('A' + i % 26));
        if (length > 0)
            cell[0] = static_cast<char>(seed >> 8);
        cells.push_back(cell);
        file += static_cast<char>(length);
        file += cell;
    }
    TempFolder folder;
    const std::string name = folder.write("many.tab", file);
    Table t;
    ASSERT_EQ(koltra::readTextFile(name.c_str(), 1, 0, t), 3000);
    for (int i = 0; i < 3000 * 5; ++i)
        ASSERT_EQ(t.cellText(static_cast<uint16_t>(i / 5 + 1), static_cast<uint16_t>(i % 5 + 1)), cells[i]) << i;
}

TEST(ReadTextFile, LinesAcrossBufferFillsMatchASimpleSplit)
{
    // Lines of 0 to 4000 bytes, some with CR LF, so lines are cut by the buffer's end
    // at every kind of place.
    std::string file;
    std::vector<std::string> expected;
    uint32_t seed = 1;
    for (int i = 0; i < 600; ++i) {
        seed = seed * 1103515245u + 12345u;
        std::string line((seed >> 16) % 4001, static_cast<char>('a' + i % 26));
        expected.push_back(line);
        file += line + (i % 3 == 0 ? "\r\n" : "\n");
    }
    TempFolder folder;
    const std::string name = folder.write("long.txt", file);
    Table t;
    ASSERT_EQ(koltra::readTextFile(name.c_str(), 0, 0, t), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(t.cellText(static_cast<uint16_t>(i + 1), 1), expected[i]) << "line " << i + 1;
}

TEST(ReadTextFile, LongestLineAndMostLines)
{
    TempFolder folder;
    struct Case {
        std::string bytes;
        int16_t mode;
        int lines;
    } cases[] = {
        {std::string(31999, 'x') + "\n", 0, 1},             // with its LF, 32000 bytes fit
        {"a\n" + std::string(31999, 'x') + "\nb", 0, 3},
        {std::string(31999, 'x'), 0, 1},                    // the last line's LF is supplied
        {std::string(32000, 'x') + "\n", 0, 0},             // one byte more fails the read
        {"a\n" + std::string(32000, 'x'), 0, 0},
        {"a;b\n" + std::string(40000, 'x') + "\n", 2, 0},
        {std::string(16129, '\n'), 0, 16128},               // kind 0 stops at 16128 lines
        {std::string(65535, '\n'), 2, 65535},
        {std::string(65536, '\n'), 2, 0},                   // more than a table holds
        {std::string(65536, '\n'), 4, 65535},               // ... unless one is the title
        {std::string(65537, '\n'), 4, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes.size() << " bytes, kind " << c.mode);
        const std::string name = folder.write("limits.txt", c.bytes);
        Table t;
        EXPECT_EQ(koltra::readTextFile(name.c_str(), c.mode, ';', t), c.lines);
        EXPECT_EQ(t.lines(), c.lines);
    }
}

TEST(ReadTextFile, HalvedBufferWhenTheHeapRefuses)
{
    TempFolder folder;
    const std::string fits = folder.write("fits.txt", std::string(15999, 'x') + "\ny\n");
    const std::string tooLong = folder.write("long.txt", std::string(16000, 'x') + "\ny\n");
    Table t;
    FarFailAllocation(1);  // the 32000-byte buffer is refused, 16000 bytes are had
    EXPECT_EQ(koltra::readTextFile(fits.c_str(), 0, 0, t), 2);
    FarFailAllocation(1);
    EXPECT_EQ(koltra::readTextFile(tooLong.c_str(), 0, 0, t), 0);
    EXPECT_EQ(koltra::readTextFile(tooLong.c_str(), 0, 0, t), 2);
}

TEST(ReadTextFile, FilesThatCannotBeRead)
{
    TempFolder folder;
    folder.write("empty.txt", "");
    mkdir(folder.host("sub").c_str(), 0700);
    std::vector<std::string> names = {folder.dos("missing.txt"), folder.dos("empty.txt"), folder.dos("sub"),
                                      folder.dos("nowhere/x.txt"), "", "Q:\\X.TXT"};
    if (geteuid() != 0) {  // root reads anything
        folder.write("locked.txt", "a\n");
        chmod(folder.host("locked.txt").c_str(), 0);
        names.push_back(folder.dos("locked.txt"));
    }
    for (const std::string &name : names)
        for (int16_t kind : {0, 1, 2, 4}) {
            SCOPED_TRACE(testing::Message() << name << " kind " << kind);
            Table t(2, 2);
            EXPECT_EQ(koltra::readTextFile(name.c_str(), kind, ';', t), 0);
            EXPECT_EQ(t.lines(), 0);
            EXPECT_EQ(koltra::readTemplateFile(name.c_str(), "AB", 0, t), 0);
        }
    Table t;
    EXPECT_EQ(koltra::readTextFile(nullptr, 0, 0, t), 0);
}

TEST(ReadTextFile, AFileShorterThanItsSizeHasNoPhantomLines)
{
    // Cut while it is read: the lines past the cut are not there, not empty lines.
    TempFolder folder;
    std::string file;
    for (int i = 0; i < 16128; ++i)
        file += "line " + std::to_string(i) + "\n";
    const std::string name = folder.write("cut.txt", file);
    koltra::BufferedFile reader;
    reader.open(name.c_str(), koltra::BufferedFile::kReaderCapacity, koltra::BufferedFile::kTextReading);
    ASSERT_TRUE(reader.isOpen());
    ASSERT_EQ(truncate(folder.host("cut.txt").c_str(), 40000), 0);  // past the first fill
    int lines = 0, empty = 0;
    for (int32_t length; (length = reader.skipLine()) >= 0; ++lines)
        empty += length == 0;
    const std::string kept = file.substr(0, 40000);
    EXPECT_EQ(lines, std::count(kept.begin(), kept.end(), '\n') + (kept.back() != '\n'));
    EXPECT_EQ(empty, 0);
    // A system file whose size (4096) is larger than its content, where there is one.
    struct stat st {};
    if (stat("/sys/devices/system/cpu/online", &st) == 0 && st.st_size > 64) {
        Table t;
        EXPECT_EQ(koltra::readTextFile("C:\\SYS\\DEVICES\\SYSTEM\\CPU\\ONLINE", 0, 0, t), 1);
    }
}

TEST(ReadTextFile, EveryModeAndOptionGivesAResult)
{
    TempFolder folder;
    const std::string name = folder.write("any.txt", "a;b\n\"c;d\";e\n");
    for (int32_t mode = -32768; mode <= 32767; mode += 257)
        for (int32_t opt = -32768; opt <= 32767; opt += 1021) {
            Table t;
            const uint16_t lines = koltra::readTextFile(name.c_str(), static_cast<int16_t>(mode),
                                                        static_cast<int16_t>(opt), t);
            const int kind = mode & 0xFF;
            ASSERT_EQ(lines, kind == 0 || kind == 2 ? 2 : kind == 4 ? 1 : 0) << mode << " " << opt;
        }
}

TEST(ColumnTemplate, FirstRunOfEachLetter)
{
    struct Case {
        const char *columnTemplate;
        int highest;
        std::string columns;  // "k:start+width" for each named column
    } cases[] = {
        {"AAA  BB", 2, "1:1+3 2:6+2"},
        {"BBB", 2, "2:1+3"},
        {"AAxAA", 56, "1:1+2 56:3+1"},           // the second run of A is ignored
        {"~@a", 62, "33:3+1 62:1+1"},             // "@" (64) names no column
        {"123 -_", 31, "31:6+1"},                // "_" (95) is column 31
        {"", 0, ""},
        {"12 ;", 0, ""},
        {"\x7F\xC1", 0, ""},                     // above "~": not a column
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.columnTemplate);
        koltra::TemplateColumn columns[koltra::kTemplateColumns + 1];
        EXPECT_EQ(koltra::parseColumnTemplate(c.columnTemplate, columns), c.highest);
        std::string shown;
        for (int k = 0; k <= koltra::kTemplateColumns; ++k)
            if (columns[k].start)
                shown += (shown.empty() ? "" : " ") + std::to_string(k) + ":" + std::to_string(columns[k].start) +
                         "+" + std::to_string(columns[k].width);
        EXPECT_EQ(shown, c.columns);
    }
}

TEST(ReadTemplateFile, FixedColumns)
{
    TempFolder folder;
    struct Case {
        std::string bytes, columnTemplate;
        int16_t opt;
        std::string expected;
    } cases[] = {
        {"12345\n", "AAA  BB", 0x300, "[123|]"},
        {"12345\n", "AAA  BB", 0, "[123|  ]"},
        {"12345\n", "BBB", 0x300, "[|123]"},
        {"abcdef\nxy\n", "AAxAA", 0, "[ab||c]"},  // 56 columns, shown: 1, 2 (not named) and 56
        {" a  bc \n", "AAAAAAAA", 0x100, "[a  bc  ]"},
        {" a  bc \n", "AAAAAAAA", 0x200, "[ a  bc]"},
        {" a  bc \n", "AAAAAAAA", 0x400, "[abc]"},
        {" a  bc \n", "AAAAAAAA", -256, "[a  bc]"},  // -1: both ends
        {" a  bc \n", "AAAAAAAA", 255, "[ a  bc  ]"},  // 255 / 256 is 0
        {"12345\n", "12 ;", 0, ""},                // no column letter
        {"12345\n", "", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.columnTemplate << " opt " << c.opt);
        const std::string name = folder.write("fixed.txt", c.bytes);
        Table t;
        koltra::readTemplateFile(name.c_str(), c.columnTemplate, c.opt, t);
        std::string shown;
        for (uint32_t l = 1; l <= t.lines(); ++l) {
            shown += "[";
            for (uint32_t k = 1; k <= t.columns(); ++k)
                if (k <= 2 || k == 56)
                    shown += std::string(k > 1 ? "|" : "") +
                             std::string(t.cellText(static_cast<uint16_t>(l), static_cast<uint16_t>(k)));
            shown += "]";
            if (c.columnTemplate == "AAxAA")
                break;
        }
        EXPECT_EQ(shown, c.expected);
    }
}

// Reads `name` with the template, whose highest column is `highest`, and checks every
// cell against the line's window (pickText) stripped by the mode (stripChar); a column
// the template does not name stays empty.
void expectWindowsOfTheLines(const std::string &name, const std::string &columnTemplate, int highest, int16_t opt,
                             const std::vector<std::string> &lines)
{
    koltra::TemplateColumn columns[koltra::kTemplateColumns + 1];
    koltra::parseColumnTemplate(columnTemplate, columns);
    Table t;
    ASSERT_EQ(koltra::readTemplateFile(name.c_str(), columnTemplate, opt, t), lines.size());
    ASSERT_EQ(t.columns(), highest);
    for (size_t i = 0; i < lines.size(); ++i)
        for (int k = 1; k <= highest; ++k) {
            const koltra::String window = koltra::pickText(koltra::String::fromView(lines[i]),
                                                           static_cast<int16_t>(columns[k].start),
                                                           static_cast<int16_t>(columns[k].width));
            ASSERT_EQ(t.cellText(static_cast<uint16_t>(i + 1), static_cast<uint16_t>(k)),
                      columns[k].start ? koltra::stripChar(window, ' ', static_cast<int16_t>(opt / 256)).view() : "")
                << "opt " << opt << " line " << i + 1 << " column " << k;
        }
}

TEST(ReadTemplateFile, CellsAreWhatPickTextAndStripCharGive)
{
    // Long runs of spaces, inside and at the ends of the wide columns, on lines that end
    // inside them and past them.
    const std::vector<std::string> lines = {"", " ", "ab cd  ef", "  x", "0123456789012", "a b c d e f g h",
                                            std::string(52, ' '),
                                            "ab   cd             ef          gh          ij x        kl    ",
                                            "abcdefghijklmnopqrstuvwxyz0123456789            Q  R         S",
                                            "                            zz                   y"};
    std::string file;
    for (const std::string &l : lines)
        file += l + "\n";
    TempFolder folder;
    const std::string name = folder.write("oracle.txt", file);
    const std::string columnTemplate = "A BBB CCCCC DD EEEEEEEEEEEE F GGGGGGGGGGGGGGGGGGGGGGG";
    for (int16_t opt : {0, 0x100, 0x200, 0x300, 0x400, 0x700, -256, -512, 0x7F00})
        expectWindowsOfTheLines(name, columnTemplate, 7, opt, lines);
}

// Narrow columns (16 bytes or less, which are laid out as they are read): every cell
// is still what pickText and stripChar give, over enough lines to fill the heap's
// room several times, with lines too short for the template between them. Once the
// table is gone the heap holds what it held.
TEST(ReadTemplateFile, NarrowColumnsAreWhatPickTextAndStripCharGive)
{
    std::vector<std::string> lines;
    uint32_t seed = 7;
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    for (int i = 0; i < 600; ++i) {
        // Mostly lines that hold every window; every seventh ends inside one.
        const size_t length = i % 7 == 3 ? next() % 40 : 44 + next() % 12;
        std::string line;
        for (size_t k = 0; k < length; ++k)
            line += next() % 3 == 0 ? ' ' : static_cast<char>('a' + next() % 26);
        // Runs of spaces as long as a whole window.
        if (i % 5 == 0 && line.size() > 20)
            line.replace(2, 16, std::string(16, ' '));
        lines.push_back(line);
    }
    std::string file;
    for (const std::string &l : lines)
        file += l + "\n";
    TempFolder folder;
    const std::string name = folder.write("narrow.txt", file);
    // Widths 1 to 16 around the word sizes, a gap, and a column left unnamed (E).
    const std::string columnTemplate = "AB CCCCCCC  DDDDDDDDFFFFFFFFFFFFFFFFGGGGGGGGGHHHHHHHHHHHHHHH";
    for (int16_t opt : {0, 0x100, 0x200, 0x300, 0x400, -256}) {
        const int64_t blocks = FarBlocksInUse(), bytes = FarBytesInUse();
        expectWindowsOfTheLines(name, columnTemplate, 8, opt, lines);
        {
            Table t;
            ASSERT_EQ(koltra::readTemplateFile(name.c_str(), columnTemplate, opt, t), lines.size());
            // Cells changed after the read go back with the rest.
            ASSERT_TRUE(t.putCell(1, 3, "a text longer than its window was"));
            ASSERT_TRUE(t.putCell(2, 5, "x"));
            ASSERT_TRUE(t.putCell(400, 8, "the last cell, which may widen the line"));
        }
        EXPECT_EQ(FarBlocksInUse(), blocks) << opt;
        EXPECT_EQ(FarBytesInUse(), bytes) << opt;
    }
}

// Every far-heap request of a read refused in turn (the buffer's included, which only
// makes it smaller): the read gives the whole table or no lines, never a table with a
// line or a cell missing, and once the table is gone the heap holds what it held.
TEST(ReadTextFile, ARefusedRequestGivesTheWholeTableOrNone)
{
    TempFolder folder;
    const std::string name = folder.write("refused.txt", "a,\"b,c\",d\n,,\n\"x\"\"y\",long text here, z \nlast");
    struct Read {
        const char *what;
        std::function<uint16_t(Table &)> read;
    };
    const std::vector<Read> reads = {
        {"kind 0", [&](Table &t) { return koltra::readTextFile(name.c_str(), 0, 0x300, t); }},
        {"kind 2", [&](Table &t) { return koltra::readTextFile(name.c_str(), 2, ',', t); }},
        {"kind 4", [&](Table &t) { return koltra::readTextFile(name.c_str(), 4, ',', t); }},
        {"template", [&](Table &t) { return koltra::readTemplateFile(name.c_str(), "AAA  BBBBBBBB C", 0x700, t); }},
    };
    for (const Read &r : reads) {
        SCOPED_TRACE(r.what);
        std::string whole;
        {
            Table t;
            ASSERT_GT(r.read(t), 0);
            whole = show(contents(t, 0));
        }
        // The reads here ask for fewer than 40 blocks: the later refusals meet none.
        bool refused = false, completed = false;
        for (int32_t n = 1; n <= 40; ++n) {
            SCOPED_TRACE(n);
            const int64_t before = FarBytesInUse();
            {
                Table t;
                FarFailAllocation(n);
                const uint16_t lines = r.read(t);
                FarFailAllocation(0);
                const std::string got = show(contents(t, 0));
                if (lines == 0)
                    EXPECT_EQ(t.lines(), 0);
                else
                    EXPECT_EQ(got, whole);
                refused = refused || lines == 0;
                completed = got == whole;
            }
            EXPECT_EQ(FarBytesInUse(), before);
        }
        EXPECT_TRUE(refused);
        EXPECT_TRUE(completed);
    }
}

}  // namespace
