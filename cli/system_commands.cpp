// koltra ini, version and ls: profile files, version information and listings.
#include <algorithm>

#include "cli/commands.h"
#include "cli/support.h"
#include "platform/profile.h"

namespace cli {
namespace {

// Lines `first` to the last of a table as columns padded to their widest cell.
void printAligned(const OwnedTable &t, int first)
{
    int lines = t.lines(), columns = t.columns();
    std::vector<std::vector<std::string>> rows;
    std::vector<size_t> widths(columns, 0);
    for (int line = first; line <= lines; ++line) {
        std::vector<std::string> row;
        for (int c = 1; c <= columns; ++c) {
            row.push_back(t.cell(line, c));
            widths[c - 1] = std::max(widths[c - 1], row.back().size());
        }
        rows.push_back(std::move(row));
    }
    for (const auto &row : rows) {
        std::string text;
        for (int c = 0; c < columns; ++c) {
            text += row[c];
            if (c + 1 < columns)
                text.append(widths[c] - row[c].size() + 2, ' ');
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        std::printf("%s\n", forPerson(text, stdout).c_str());
    }
}

// A bare file name would be looked for in the Windows directory; on the command line it
// means the working directory.
std::string profileName(const std::string &file)
{
    return file.find_first_of("/\\:") == std::string::npos ? "./" + file : file;
}

// The NUL-separated names a null section or key lists, one a line.
void printList(const std::string &list)
{
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\0', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            std::printf("%s\n", forPerson(list.substr(start, end - start), stdout).c_str());
        start = end + 1;
    }
}

}  // namespace

void addSystemCommands(CLI::App &app)
{
    auto action = std::make_shared<std::string>();
    auto file = std::make_shared<std::string>();
    auto section = std::make_shared<std::string>();
    auto key = std::make_shared<std::string>();
    auto value = std::make_shared<std::string>();
    auto *ini = app.add_subcommand("ini", "Read, write and list profile (INI) files.");
    ini->add_option("action", *action, "get, set or list")->required()->check(CLI::IsMember({"get", "set", "list"}));
    ini->add_option("file", *file, "the profile file")->required();
    auto *sectionOption = ini->add_option("section", *section, "the section (list without it names the sections)");
    auto *keyOption = ini->add_option("key", *key, "the key");
    auto *valueOption = ini->add_option("value", *value, "the value to set");
    ini->callback([=] {
        std::string name = profileName(*file);
        if (*action == "list") {
            if (keyOption->count())
                throw Failure(kUsage, "ini list takes a file and at most a section");
            // The export cuts a list to the few hundred bytes a value may have; a listing
            // asks the profile service itself, with room for any file's names.
            std::vector<char> names(1 << 20);
            int n = GetPrivateProfileString(sectionOption->count() ? section->c_str() : nullptr, nullptr, "",
                                            names.data(), static_cast<int>(names.size()), name.c_str());
            printList(std::string(names.data(), n > 0 ? n : 0));
            return;
        }
        if (!sectionOption->count() || !keyOption->count())
            throw Failure(kUsage, "ini " + *action + " needs a section and a key");
        if (*action == "get") {
            if (valueOption->count())
                throw Failure(kUsage, "ini get takes no value");
            std::printf("%s\n", forPerson(take(INIFILEGETSTRING(name.c_str(), section->c_str(), key->c_str())), stdout).c_str());
            return;
        }
        if (!valueOption->count())
            throw Failure(kUsage, "ini set needs a value");
        if (!INIFILEPUTSTRING(name.c_str(), section->c_str(), key->c_str(), value->c_str()))
            throw Failure(kFailed, "cannot write " + *file);
    });

    auto files = std::make_shared<std::vector<std::string>>();
    auto *version = app.add_subcommand("version", "Show the version information of executables and libraries.");
    version->add_option("files", *files, "the files (found along PATH when not where named)")->required();
    version->callback([=] {
        bool missing = false;
        for (const std::string &f : *files) {
            OwnedTable t(ITABFILEINFO(f.c_str()));
            if (!t) {
                std::fprintf(stderr, "koltra: %s: not found\n", f.c_str());
                missing = true;
                continue;
            }
            if (files->size() > 1)
                std::printf("%s:\n", f.c_str());
            printAligned(t, 1);
        }
        if (missing)
            throw Failure(kFailed, "not every file was found");
    });

    auto pattern = std::make_shared<std::string>();
    auto mode = std::make_shared<int>(0);
    auto *ls = app.add_subcommand("ls", "List the entries matching a pattern (wildcards * and ?).");
    ls->add_option("pattern", *pattern, "the pattern, such as data/*.csv")->required();
    ls->add_option("--mode", *mode, "listing mode: 0 files, 7 with hidden and system files, 8 with folders, 9 folders only")
        ->check(CLI::Range(0, 15));
    ls->callback([=] {
        OwnedTable t(ITABDIR(pattern->c_str(), 0, static_cast<int16_t>(*mode)));
        if (!t)
            throw Failure(kFailed, "no table could be allocated");
        if (t.lines() > 0)
            printAligned(t, 0);
    });
}

}  // namespace cli
