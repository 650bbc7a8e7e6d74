// Completing and splitting path names.
#include "system/path_names.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos_view.h"
#include "text/fields.h"
#include "text/positions.h"
#include "text/search.h"

namespace koltra {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Applies the components of `path` to `parts`: empty ones and "." dropped, ".." drops
// the one before and stays at the root.
void applyComponents(std::string_view path, std::vector<std::string_view> &parts)
{
    size_t i = 0;
    while (i < path.size()) {
        size_t j = i;
        while (j < path.size() && !isSeparator(path[j]))
            ++j;
        const std::string_view part = path.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
}

// The current directory of a drive as "\DIR\SUB" ("\" at the root); the root for a
// drive without a folder or a letter outside A..Z.
std::string currentDirectoryOf(char letter)
{
    char buffer[4096];
    if (isDriveLetter(letter) && DosCurrentDirectory(letter, buffer, sizeof buffer) >= 0)
        return buffer;
    return "\\";
}

}  // namespace

String absolutePath(const String &name)
{
    std::string_view rest = name.view();
    std::string root;
    std::string base;  // the directory a relative name starts from, below the root
    if (rest.size() >= 2 && rest[1] == ':') {
        root = std::string(rest.substr(0, 2)) + '\\';
        rest.remove_prefix(2);
        if (rest.empty() || !isSeparator(rest[0]))
            base = currentDirectoryOf(root[0]);
    } else if (rest.size() >= 2 && isSeparator(rest[0]) && isSeparator(rest[1])) {
        // "\\SERVER\SHARE": its first two components are the root.
        rest.remove_prefix(2);
        std::vector<std::string_view> serverShare;
        size_t taken = 0;
        while (serverShare.size() < 2 && taken < rest.size()) {
            size_t j = taken;
            while (j < rest.size() && !isSeparator(rest[j]))
                ++j;
            if (j > taken)
                serverShare.push_back(rest.substr(taken, j - taken));
            taken = j + 1;
        }
        if (serverShare.size() < 2)
            return String();  // no server or no share: nothing to complete
        rest.remove_prefix(std::min(taken, rest.size()));
        root = "\\\\";
        for (size_t i = 0; i < serverShare.size(); ++i)
            root += std::string(serverShare[i]) + '\\';
    } else {
        const char drive = DosCurrentDrive();
        root = std::string(1, drive) + ":\\";
        if (rest.empty() || !isSeparator(rest[0]))
            base = currentDirectoryOf(drive);
    }
    std::vector<std::string_view> parts;
    applyComponents(base, parts);
    applyComponents(rest, parts);
    std::string path = root;
    for (size_t i = 0; i < parts.size(); ++i)
        path += (i ? "\\" : "") + std::string(parts[i]);
    if (path.size() > kMaxPathLength)
        return String();
    return String::fromView(path);
}

int16_t pathPartLength(const String &name)
{
    const String colon = String::fromText(":");
    const String backslash = String::fromText("\\");
    int16_t c = findText(colon, name, 1);
    while (c < name.length()) {  // so that c + 1 stays a 16-bit position
        const int16_t p = findText(backslash, name, static_cast<int16_t>(c + 1));
        if (p == 0)
            break;
        c = p;
    }
    return c;
}

String pathPart(const String &name)
{
    const int16_t c = pathPartLength(name);
    return c > 0 ? pickText(name, 1, c) : String();
}

String namePart(const String &name)
{
    const int16_t c = pathPartLength(name);
    if (c >= name.length())
        return String();
    return pickText(name, static_cast<int16_t>(c + 1), 0);
}

String fileNamePart(const String &name) { return pickField(namePart(name).data(), 1, '.'); }

String extensionPart(const String &name) { return pickField(namePart(name).data(), 2, '.'); }

}  // namespace koltra
