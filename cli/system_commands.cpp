// koltra ini, version and ls: profile files, version information and listings.
//
// Paths are resolved by the tool and handed to the library as the DOS names of the
// same files, so every command takes a path in the same forms.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <strings.h>

#include "cli/commands.h"
#include "cli/file_paths.h"
#include "cli/profile_names.h"
#include "cli/support.h"

namespace cli {
namespace {

// Lines `first` to the last of a table as columns padded to their widest cell.
void printAligned(const OwnedTable &t, int first)
{
    int lines = t.lines(), columns = t.columns();
    std::vector<std::vector<std::string>> rows;
    std::vector<size_t> widths(columns, 0);
    // Lines run from `first` to the last one inclusive and columns from 1, as the table numbers
    // them.
    for (int line = first; line <= lines; ++line) {
        std::vector<std::string> row;
        for (int c = 1; c <= columns; ++c) {
            row.push_back(t.cell(line, c));
            // Widths count bytes of the Latin-1 cells, one per character, before any conversion
            // for the terminal.
            widths[c - 1] = std::max(widths[c - 1], row.back().size());
        }
        rows.push_back(std::move(row));
    }
    for (const auto &row : rows) {
        std::string text;
        for (int c = 0; c < columns; ++c) {
            text += row[c];
            // Two blanks separate columns; the last column is never padded.
            if (c + 1 < columns)
                text.append(widths[c] - row[c].size() + 2, ' ');
        }
        // Empty cells at the end of a row would leave blanks, so they are trimmed.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        std::printf("%s\n", forPerson(text, stdout).c_str());
    }
}

// The DOS name of a file that may not exist yet: its folder resolved, its name kept.
std::string libraryNameToCreate(const std::string &path)
{
    struct stat st;
    // An existing path is resolved in full, symlinks included; otherwise only its folder is
    // resolved and the name is kept as typed.
    if (stat(path.c_str(), &st) == 0)
        return libraryName(canonicalPath(path));
    size_t slash = path.rfind('/');
    // "notes.ini" gives folder "." and "/x.ini" gives "/"; canonicalPath throws when the folder
    // does not exist.
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string resolved = canonicalPath(folder);
    // Joining on "/" directly avoids "//name" for a file in the root folder.
    return libraryName(resolved == "/" ? "/" + name : resolved + "/" + name);
}

bool hasWildcard(const std::string &s) { return s.find_first_of("*?") != std::string::npos; }

// The information table's names for the fields `version` prints, and the lines that
// give each (two lines for a version of four parts).
struct Field {
    const char *name;
    int line, second;
};
constexpr Field kFields[] = {
    {"Name", 1, 0},      {"Path", 2, 0},          {"Version", 3, 4},         {"Product", 5, 6},
    {"Type", 7, 0},      {"Flags", 8, 0},         {"OS", 9, 0},              {"Language", 10, 0},
    {"Size", 11, 0},     {"Date", 12, 0},         {"Time", 13, 0},           {"Attributes", 14, 0},
};
constexpr int kFirstString = 15, kLastString = 26;

}  // namespace

void addSystemCommands(CLI::App &app)
{
    // The values live in shared storage so the callbacks, which copy these pointers, still reach
    // what the parser filled after this function returns.
    auto action = std::make_shared<std::string>();
    auto file = std::make_shared<std::string>();
    auto section = std::make_shared<std::string>();
    auto key = std::make_shared<std::string>();
    auto value = std::make_shared<std::string>();
    auto fallback = std::make_shared<std::string>();
    auto *ini = app.add_subcommand("ini", "Read, write and list profile (INI) files.");
    // The positionals fill in order: action, file, section, key, value.
    ini->add_option("action", *action, "get, set or list")->required()->check(CLI::IsMember({"get", "set", "list"}));
    ini->add_option("file", *file, "the profile file")->required();
    auto *sectionOption = ini->add_option("section", *section, "the section (list without it names the sections)");
    auto *keyOption = ini->add_option("key", *key, "the key");
    auto *valueOption = ini->add_option("value", *value, "the value to set");
    auto *defaultOption = ini->add_option("--default", *fallback, "get: the value to print when the file, section or key is missing");
    ini->callback([=] {
        if (*action == "set") {
            if (!sectionOption->count() || !keyOption->count() || !valueOption->count())
                throw Failure(kUsage, "ini set needs a section, a key and a value");
            // Setting may create the file, so only its folder has to exist.
            const std::string name = libraryNameToCreate(*file);
            // errno is cleared so a value it holds after the call comes from the write; zero gives
            // the generic message.
            errno = 0;
            if (!INIFILEPUTSTRING(name.c_str(), section->c_str(), key->c_str(), value->c_str()))
                throw Failure(kFailed, "cannot write " + *file + ": " + (errno ? std::strerror(errno) : "the profile service refused it"));
            return;
        }
        // list allows no key (its section is optional); get needs a section and a key and allows
        // no value.
        if (*action == "list" ? keyOption->count() > 0 : !sectionOption->count() || !keyOption->count() || valueOption->count())
            throw Failure(kUsage, *action == "list" ? "ini list takes a file and at most a section" : "ini get needs a section and a key, and no value");
        std::string text;
        try {
            text = readInput(*file);
        } catch (const Failure &) {
            // An unreadable or missing file with get --default prints the fallback and succeeds;
            // list and get without --default fail.
            if (*action == "get" && defaultOption->count()) {
                std::printf("%s\n", fallback->c_str());
                return;
            }
            throw;
        }
        if (*action == "list") {
            // Starts true so listing the sections never fails; a missing section fails, an empty
            // one lists nothing.
            bool found = true;
            std::vector<std::string> names = sectionOption->count() ? profileKeys(text, *section, &found) : profileSections(text);
            if (!found)
                throw Failure(kFailed, *file + " has no section [" + *section + "]");
            for (const std::string &n : names)
                std::printf("%s\n", forPerson(n, stdout).c_str());
            return;
        }
        // The value comes from the library by the DOS name; the text read above serves only to
        // tell an empty value from a missing key.
        const std::string name = libraryName(canonicalPath(*file));
        std::string got = take(INIFILEGETSTRING(name.c_str(), section->c_str(), key->c_str()));
        // An empty result is ambiguous, so the file text decides: a key that is there with an
        // empty value prints an empty line.
        if (got.empty() && !profileHasKey(text, *section, *key)) {
            if (defaultOption->count()) {
                std::printf("%s\n", fallback->c_str());
                return;
            }
            throw Failure(kFailed, *file + " has no key " + *key + " in section [" + *section + "]");
        }
        std::printf("%s\n", forPerson(got, stdout).c_str());
    });

    auto files = std::make_shared<std::vector<std::string>>();
    auto field = std::make_shared<std::string>();
    auto *version = app.add_subcommand("version", "Show the version information of executables and libraries.");
    version->add_option("files", *files, "the files (found along PATH when not where named)")->required();
    auto *fieldOption = version->add_option("--field", *field, "print only this field's value (Version, Product, FileDescription, ...)");
    version->callback([=] {
        int missing = 0;
        for (const std::string &f : *files) {
            struct stat st;
            // An existing file is handed over by its DOS name; any other name goes as typed so the
            // library can look it up along PATH.
            const std::string name = stat(f.c_str(), &st) == 0 ? libraryName(canonicalPath(f)) : f;
            OwnedTable t(ITABFILEINFO(name.c_str()));
            if (!t) {
                std::fprintf(stderr, "koltra: %s: not found\n", f.c_str());
                ++missing;
                continue;
            }
            if (t.lines() < kLastString) {
                std::fprintf(stderr, "koltra: %s: no version information (no version resource)\n", f.c_str());
                ++missing;
                continue;
            }
            std::vector<std::pair<std::string, std::string>> shown;
            for (const Field &fd : kFields) {
                std::string v = t.cell(fd.line, 2);
                if (fd.second)
                    v += "." + t.cell(fd.second, 2);
                else if (std::string extra = t.cell(fd.line, 3); !extra.empty() && fd.line >= 7 && fd.line <= 10)
                    v += (v.empty() ? "" : "  ") + std::string("(") + extra + ")";
                shown.emplace_back(fd.name, v);
            }
            // The string entries follow the fixed fields, so the index of a fixed field in `shown`
            // equals its index in kFields.
            for (int line = kFirstString; line <= kLastString; ++line)
                shown.emplace_back(t.cell(line, 1), t.cell(line, 2));
            for (auto &p : shown)  // the time's cell ends in a space
                while (!p.second.empty() && p.second.back() == ' ')
                    p.second.pop_back();
            if (fieldOption->count()) {
                auto hit = std::find_if(shown.begin(), shown.end(),
                                        [&](const auto &p) { return strcasecmp(p.first.c_str(), field->c_str()) == 0; });
                if (hit == shown.end()) {
                    std::string names;
                    for (const auto &p : shown)
                        names += (names.empty() ? "" : ", ") + p.first;
                    // An unknown field is a usage error that ends the whole command, even with
                    // files left to show.
                    throw Failure(kUsage, "no field \"" + *field + "\"; the fields are " + names);
                }
                std::string v = hit->second;
                // Indices 4 to 7 are Type, Flags, OS and Language; for them --field prints the
                // bare column 2 value without the bracketed text.
                if (hit - shown.begin() >= 4 && hit - shown.begin() <= 7)  // the number in brackets is for people
                    v = t.cell(kFields[hit - shown.begin()].line, 2);
                std::printf("%s\n", forPerson(v, stdout).c_str());
                continue;
            }
            // A heading names each file only when several are shown.
            if (files->size() > 1)
                std::printf("%s:\n", f.c_str());
            size_t width = 0;
            for (const auto &p : shown)
                width = std::max(width, p.first.size());
            for (const auto &p : shown)
                std::printf("%-*s  %s\n", static_cast<int>(width), p.first.c_str(), forPerson(p.second, stdout).c_str());
        }
        // Each missing file was already reported on standard error while the others were still
        // shown; the status is 1 once all are done.
        if (missing)
            throw Failure(kFailed, missing == 1 && files->size() == 1 ? "no version shown" : std::to_string(missing) + " files without a version shown");
    });

    auto pattern = std::make_shared<std::string>();
    auto mode = std::make_shared<int>(0);
    auto *ls = app.add_subcommand("ls", "List a folder, or the entries matching a pattern (wildcards * and ?).");
    ls->add_option("pattern", *pattern, "a folder, or a pattern such as data/*.csv")->required();
    ls->add_option("--mode", *mode, "listing mode: 0 files, 7 with hidden and system files, 8 with folders, 9 folders only")
        ->check(CLI::Range(0, 15));
    ls->callback([=] {
        std::string name;
        struct stat st;
        const size_t slash = pattern->rfind('/');
        const std::string last = slash == std::string::npos ? *pattern : pattern->substr(slash + 1);
        // Without a wildcard the pattern must exist; a folder has "\*.*" appended, a file is
        // listed by its own name.
        if (!hasWildcard(last)) {
            if (stat(pattern->c_str(), &st) != 0)
                throw Failure(kFailed, "cannot list " + *pattern + ": " + std::strerror(errno));
            name = libraryName(canonicalPath(*pattern));
            if (S_ISDIR(st.st_mode))
                name += name.back() == '\\' ? "*.*" : "\\*.*";
        } else {
            const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : pattern->substr(0, slash);
            if (hasWildcard(folder))
                throw Failure(kUsage, "wildcards stand only in the last name of a pattern");
            name = libraryName(canonicalPath(folder));
            // The last name, wildcards and all, is appended unchanged to the DOS name of the
            // resolved folder.
            name += (name.back() == '\\' ? "" : "\\") + last;
        }
        OwnedTable t(ITABDIR(name.c_str(), 0, static_cast<int16_t>(*mode)));
        // A null table ends the command with status 1.
        if (!t)
            throw Failure(kFailed, "cannot list " + *pattern + ": the far heap refused the listing (see KOLTRA_HEAP_LIMIT)");
        if (t.lines() == 0)
            throw Failure(kFailed, "nothing matches " + *pattern);
        printAligned(t, 0);
    });
}

}  // namespace cli
