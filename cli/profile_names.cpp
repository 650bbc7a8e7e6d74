// Sections and keys of a profile file's text.
#include "cli/profile_names.h"

namespace cli {
namespace {

// Strips spaces and tabs from both ends and a carriage return from the end only, so a line from a
// file with CRLF endings reads like one with LF endings.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Lowers the byte by 0x20 for a to z and for the Latin-1 small letters 0xE0 to 0xFE, skipping 0xF7
// (the division sign); 0xFF and every other byte stay as they are.
unsigned char upper(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<unsigned char>(c - 0x20);
    return c;
}

// Names of different byte lengths never match; otherwise each byte pair is compared after upper(),
// so "Data" and "DATA" are the same name.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(static_cast<unsigned char>(a[i])) != upper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Calls `each(isSection, name)` for every section header and key line, in order.
template <typename Each>
void eachName(std::string_view text, Each each)
{
    size_t start = 0;
    while (start < text.size()) {
        // The last line needs no newline: a missing '\n' makes the line run to the end of the
        // text.
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = trim(text.substr(start, end - start));
        // When the line ended at the end of the text, start goes past the size and the loop stops.
        start = end + 1;
        // Only a ';' that is the first non-blank character makes a comment; a ';' later in the
        // line stays part of the name or value.
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            std::string_view rest = line.substr(1);
            // The name runs from after '[' to the first ']', or to the end of the line when there
            // is none, so "[ Main ]" gives "Main" and "[" alone gives an empty name.
            each(true, trim(rest.substr(0, rest.find(']'))));
        } else if (size_t eq = line.find('='); eq != std::string_view::npos) {
            each(false, trim(line.substr(0, eq)));
        }
    }
}

// A linear search with sameName, so building a list of n names costs about n squared comparisons.
bool contains(const std::vector<std::string> &names, std::string_view name)
{
    for (const std::string &n : names)
        if (sameName(n, name))
            return true;
    return false;
}

}  // namespace

std::vector<std::string> profileSections(std::string_view text)
{
    std::vector<std::string> sections;
    eachName(text, [&](bool isSection, std::string_view name) {
        // A name repeated in another case is kept once, in its first spelling.
        if (isSection && !contains(sections, name))
            sections.emplace_back(name);
    });
    return sections;
}

std::vector<std::string> profileKeys(std::string_view text, std::string_view section, bool *found)
{
    std::vector<std::string> keys;
    // State 2 never goes back to 1, so a second section of the same name adds no keys.
    int state = 0;  // 0 before the section, 1 inside it, 2 after it
    eachName(text, [&](bool isSection, std::string_view name) {
        if (isSection) {
            if (state == 1)
                state = 2;
            else if (state == 0 && sameName(name, trim(section)))
                state = 1;
        } else if (state == 1 && !contains(keys, name)) {
            keys.emplace_back(name);
        }
    });
    // found is true as soon as the header was seen, even when the section holds no keys.
    if (found)
        *found = state != 0;
    return keys;
}

bool profileHasKey(std::string_view text, std::string_view section, std::string_view key)
{
    return contains(profileKeys(text, section), trim(key));
}

}  // namespace cli
