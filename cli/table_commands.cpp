// koltra cat, convert, sort and fixed: table files in and out.
//
// A table file is a binary table file (recognised by its magic number) or separated
// text, read as standard CSV: comma separated when its name ends in .csv, semicolon
// separated otherwise, unless --sep says. --legacy reads separated text by the
// library's own rules instead, as files the old programs wrote need.
#include "cli/commands.h"
#include "cli/file_paths.h"
#include "cli/support.h"
#include "cli/table_files.h"

namespace cli {
namespace {

// `encoding` holds the name as typed; resolved() turns it into source.encoding each time, so it is
// called in a callback, after parsing.
struct SourceOptions {
    TableSource source;
    std::string encoding = "utf-8";

    const TableSource &resolved()
    {
        source.encoding = encodingNamed(encoding);
        return source;
    }
};

// The options write into `o` by reference, so `o` must outlive parsing; the callers hold it in
// shared storage captured by the callbacks.
void addSourceOptions(CLI::App *cmd, SourceOptions &o)
{
    cmd->add_option("file", o.source.path, "the table file (- for standard input)")->required();
    cmd->add_option("--kind", o.source.kind,
                    "0 plain lines, 1 binary table file, 2 separated, 4 separated with a title line (default: from the file)")
        ->check(CLI::IsMember({0, 1, 2, 4}));
    cmd->add_option("--sep", o.source.separator, "the separator of separated text (default , for .csv, else ;)");
    cmd->add_flag("--titles", o.source.titles, "the first line of separated text holds the column titles");
    cmd->add_flag("--legacy", o.source.legacy,
                  "read separated text by the library's own rules (a quote opens a field only after a separator; the first "
                  "line fixes the columns) instead of standard CSV");
    cmd->add_option("--encoding", o.encoding, "the character set of text files: utf-8 (default), cp1252 or latin-1");
}

}  // namespace

void addTableCommands(CLI::App &app)
{
    auto cat = std::make_shared<SourceOptions>();
    auto *catCmd = app.add_subcommand("cat", "Print any readable table file as CSV on standard output.");
    addSourceOptions(catCmd, *cat);
    catCmd->callback([=] {
        int kind;
        const TableSource &s = cat->resolved();
        // readTable reports the kind it used; only a titled kind makes the first line be written
        // as titles.
        OwnedTable t(readTable(s, &kind));
        // cat always writes CSV to standard output, in the encoding the input was read with.
        writeTable(t, {.path = "-", .format = "csv", .titles = kind == kKindTitled, .encoding = s.encoding});
    });

    auto convert = std::make_shared<SourceOptions>();
    auto target = std::make_shared<std::string>();
    auto format = std::make_shared<std::string>();
    auto *convertCmd = app.add_subcommand("convert", "Convert between binary table files, CSV, text and .xlsx.");
    addSourceOptions(convertCmd, *convert);
    convertCmd->add_option("output", *target, "the file to write (- for standard output)")->required();
    convertCmd->add_option("--to", *format,
                           "bin (binary table file), csv, text (column 1, one line each) or xlsx (a workbook; the title "
                           "line, with --titles, is its first row)")
        ->required()
        ->check(CLI::IsMember({"bin", "csv", "text", "xlsx"}));
    convertCmd->callback([=] {
        int kind;
        const TableSource &s = convert->resolved();
        OwnedTable t(readTable(s, &kind));
        writeTable(t, {.path = *target, .format = *format, .titles = kind == kKindTitled, .encoding = s.encoding});
    });

    auto sort = std::make_shared<SourceOptions>();
    auto column = std::make_shared<int>(1);
    auto fast = std::make_shared<bool>(false);
    auto descending = std::make_shared<bool>(false);
    auto sorted = std::make_shared<std::string>("-");
    auto *sortCmd = app.add_subcommand("sort", "Sort a table file by one column.");
    addSourceOptions(sortCmd, *sort);
    // 1 to 32767 fits int16_t, and so does its negation, -32767 to -1.
    sortCmd->add_option("--column", *column, "the key column, from 1")->required()->check(CLI::Range(1, 32767));
    auto smart = std::make_shared<bool>(false);
    auto *smartFlag = sortCmd->add_flag("--smart", *smart, "smart order: numbers by value, letters without regard to case or accent (default)");
    auto *fastFlag = sortCmd->add_flag("--fast", *fast, "plain byte order");
    smartFlag->excludes(fastFlag);
    sortCmd->add_flag("--desc", *descending, "descending order");
    sortCmd->add_option("-o,--output", *sorted,
                        "where to write: a file in the input's format (it may be the input itself), or - for CSV on standard output");
    sortCmd->callback([=] {
        int kind;
        const TableSource &s = sort->resolved();
        OwnedTable t(readTable(s, &kind));
        // Descending order is asked for by a negative column: --column 3 --desc gives key -3.
        int16_t key = static_cast<int16_t>(*descending ? -*column : *column);
        // --fast chooses the byte-order sort; since the flags exclude each other, every other case
        // sorts the smart way.
        if (*fast && !*smart)  // the flags exclude each other; smart is the default
            ITABFASTSORT(t.get(), key);
        else
            ITABSMARTSORT(t.get(), key);
        // Without -o the result is CSV on standard output.
        TableTarget out{.path = *sorted, .format = "csv", .titles = kind == kKindTitled, .encoding = s.encoding};
        // A file target keeps the input's format: binary stays bin, plain lines stay text,
        // separated text is written as CSV with the input's separator.
        if (*sorted != "-") {
            if (kind == kKindBinary)
                out.format = "bin";
            else if (kind == kKindPlain)
                out.format = "text";
            else
                out.separator = separatorOf(s);
        }
        // The whole table is read and sorted before writeTable runs.
        writeTable(t, out);
    });

    auto fixed = std::make_shared<SourceOptions>();
    auto layout = std::make_shared<std::string>();
    auto *fixedCmd = app.add_subcommand("fixed", "Read fixed columns by a letter template and print them as CSV.");
    // fixed binds its own options, not addSourceOptions, so it takes no --kind, --sep, --titles or
    // --legacy.
    fixedCmd->add_option("file", fixed->source.path, "the text file (- for standard input)")->required();
    fixedCmd->add_option("template", *layout, "letters A, B, ... marking each column's positions, other characters skipped")
        ->required();
    fixedCmd->add_option("--encoding", fixed->encoding, "the character set of the file: utf-8 (default), cp1252 or latin-1");
    fixedCmd->callback([=] {
        const TableSource &s = fixed->resolved();
        // Messages say "standard input" instead of "-".
        const std::string shown = s.path == "-" ? "standard input" : s.path;
        const std::string text = toTable(readInput(s.path), s.encoding, shown);
        // The check runs on the text after toTable, the form the library will read.
        if (text.find('\0') != std::string::npos)
            throw Failure(kFailed, shown + ": a NUL byte, which a table cell cannot hold");
        // The memory file stays open until the callback ends, after the library has read it by its
        // descriptor name.
        const MemoryFile input(text, shown);
        OwnedTable t(ITABREADFIXEDRECLENFILE(input.libraryName().c_str(), layout->c_str()));
        if (!t)
            throw Failure(kFailed, "cannot read " + shown + " with the template \"" + *layout + "\": " +
                                       (text.empty() ? "the file is empty" : "the template names no column (letters A to ~)"));
        // No titles are written: the template gives the columns no names.
        writeTable(t, {.path = "-", .format = "csv", .encoding = s.encoding});
    });
}

}  // namespace cli
