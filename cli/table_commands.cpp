// koltra cat, convert, sort and fixed: table files in and out.
//
// A table file is a binary table file (recognised by its magic number) or separated
// text: comma separated when its name ends in .csv, semicolon separated otherwise,
// unless --sep says. File names reach the library through its DOS view, where "/" is
// the root of drive C: by default, so host paths work as they are.
#include <cerrno>
#include <cstring>
#include <fstream>

#include "cli/commands.h"
#include "cli/support.h"

namespace cli {
namespace {

constexpr int16_t kKindBinary = 1, kKindSeparated = 2, kKindTitled = 4;

struct Source {
    std::string path;
    int kind = -1;  // -1: decide from the file
    std::string separator;
    bool titles = false;
};

bool isBinaryTableFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure(kFailed, "cannot open " + path + ": " + std::strerror(errno));
    unsigned char magic[2] = {};
    in.read(reinterpret_cast<char *>(magic), 2);
    return in.gcount() == 2 && magic[0] == 0xCB && magic[1] == 0x1A;
}

char separatorOf(const Source &s)
{
    if (!s.separator.empty()) {
        if (s.separator == "\\t" || s.separator == "tab")
            return '\t';
        if (s.separator.size() != 1)
            throw Failure(kUsage, "--sep takes one character, not \"" + s.separator + "\"");
        return s.separator[0];
    }
    bool csv = s.path.size() >= 4 && strcasecmp(s.path.c_str() + s.path.size() - 4, ".csv") == 0;
    return csv ? ',' : ';';
}

int kindOf(const Source &s)
{
    if (s.kind >= 0)
        return s.kind;
    if (isBinaryTableFile(s.path))
        return kKindBinary;
    return s.titles ? kKindTitled : kKindSeparated;
}

KoltraTable readTable(const Source &s)
{
    int kind = kindOf(s);
    int16_t option = static_cast<unsigned char>(separatorOf(s));
    KoltraTable t = ITABREAD(s.path.c_str(), static_cast<int16_t>(kind), option);
    if (!t)
        throw Failure(kFailed, "cannot read " + s.path + " as a table file (kind " + std::to_string(kind) + ")");
    return t;
}

void writeCsv(const OwnedTable &t, Output &out, bool titles)
{
    const int lines = t.lines(), columns = t.columns();
    const bool person = out.toTerminal();
    Progress progress("writing", lines);
    std::string record, block;
    for (int line = titles ? 0 : 1; line <= lines; ++line) {
        record.clear();
        for (int c = 1; c <= columns; ++c) {
            if (c > 1)
                record += ',';
            HostString cell = ITABGET(t.get(), static_cast<int16_t>(line), static_cast<int16_t>(c));
            appendCsvField(record, std::string_view(HostStringData(cell), HostStringLength(cell)));
            HostStringFree(cell);
        }
        record += "\r\n";
        block += person ? forPerson(record, out.stream()) : record;
        if (block.size() >= 64 * 1024) {
            out.write(block);
            block.clear();
        }
        progress.step(line);
    }
    out.write(block);
}

// Writes a table where `path` names, as `format` (bin, text or csv).
void writeTable(const OwnedTable &t, const std::string &path, const std::string &format, bool titles)
{
    Output out(path);
    if (format == "csv") {
        writeCsv(t, out, titles);
    } else {
        if (path == "-")
            throw Failure(kUsage, "--to " + format + " writes a file: name it");
        if (ITABWRITE(t.get(), out.scratchPath().c_str(), format == "bin" ? 1 : 0, 0) != 0)
            throw Failure(kFailed, "cannot write " + path);
    }
    out.commit();
}

void addSourceOptions(CLI::App *cmd, Source &s)
{
    cmd->add_option("file", s.path, "the table file")->required()->check(CLI::ExistingFile);
    cmd->add_option("--kind", s.kind, "1 binary table file, 2 separated, 4 separated with a title line (default: from the file)")
        ->check(CLI::IsMember({1, 2, 4}));
    cmd->add_option("--sep", s.separator, "the separator of separated text (default , for .csv, else ;)");
    cmd->add_flag("--titles", s.titles, "the first line of separated text holds the column titles");
}

}  // namespace

void addTableCommands(CLI::App &app)
{
    auto cat = std::make_shared<Source>();
    auto *catCmd = app.add_subcommand("cat", "Print any readable table file as CSV on standard output.");
    addSourceOptions(catCmd, *cat);
    catCmd->callback([=] {
        OwnedTable t(readTable(*cat));
        Output out("-");
        writeCsv(t, out, kindOf(*cat) == kKindTitled);
        out.commit();
    });

    auto convert = std::make_shared<Source>();
    auto target = std::make_shared<std::string>();
    auto format = std::make_shared<std::string>();
    auto *convertCmd = app.add_subcommand("convert", "Convert between binary table files, CSV and text.");
    addSourceOptions(convertCmd, *convert);
    convertCmd->add_option("output", *target, "the file to write (- for standard output, CSV only)")->required();
    convertCmd->add_option("--to", *format, "bin (binary table file), csv, or text (column 1, one line each)")
        ->required()
        ->check(CLI::IsMember({"bin", "csv", "text"}));
    convertCmd->callback([=] {
        OwnedTable t(readTable(*convert));
        writeTable(t, *target, *format, kindOf(*convert) == kKindTitled);
    });

    auto sort = std::make_shared<Source>();
    auto column = std::make_shared<int>(1);
    auto fast = std::make_shared<bool>(false);
    auto descending = std::make_shared<bool>(false);
    auto sorted = std::make_shared<std::string>("-");
    auto *sortCmd = app.add_subcommand("sort", "Sort a table file by one column.");
    addSourceOptions(sortCmd, *sort);
    sortCmd->add_option("--column", *column, "the key column, from 1")->required()->check(CLI::Range(1, 32767));
    auto smart = std::make_shared<bool>(false);
    auto *smartFlag = sortCmd->add_flag("--smart", *smart, "smart order: numbers by value, letters without regard to case or accent (default)");
    auto *fastFlag = sortCmd->add_flag("--fast", *fast, "plain byte order");
    smartFlag->excludes(fastFlag);
    sortCmd->add_flag("--desc", *descending, "descending order");
    sortCmd->add_option("-o,--output", *sorted,
                        "where to write: a file in the input's format (binary stays binary, text becomes CSV), or - for CSV on standard output");
    sortCmd->callback([=] {
        OwnedTable t(readTable(*sort));
        int16_t key = static_cast<int16_t>(*descending ? -*column : *column);
        if (*fast && !*smart)  // the flags exclude each other; smart is the default
            ITABFASTSORT(t.get(), key);
        else
            ITABSMARTSORT(t.get(), key);
        bool binary = kindOf(*sort) == kKindBinary;
        writeTable(t, *sorted, binary && *sorted != "-" ? "bin" : "csv", kindOf(*sort) == kKindTitled);
    });

    auto fixedFile = std::make_shared<std::string>();
    auto layout = std::make_shared<std::string>();
    auto *fixedCmd = app.add_subcommand("fixed", "Read fixed columns by a letter template and print them as CSV.");
    fixedCmd->add_option("file", *fixedFile, "the text file")->required()->check(CLI::ExistingFile);
    fixedCmd->add_option("template", *layout, "letters A, B, ... marking each column's positions, other characters skipped")
        ->required();
    fixedCmd->callback([=] {
        OwnedTable t(ITABREADFIXEDRECLENFILE(fixedFile->c_str(), layout->c_str()));
        if (!t)
            throw Failure(kFailed, "cannot read " + *fixedFile + " with the template \"" + *layout + "\"");
        Output out("-");
        writeCsv(t, out, false);
        out.commit();
    });
}

}  // namespace cli
