// The names a profile (INI) file holds, read by the tool from the file's text: its
// sections, the keys of a section, and whether a key is there at all (an empty value
// and a missing key read the same through the library). Lines are read as the profile
// service reads them: blanks around names ignored, ";" starts a comment line, names
// compared without regard to case (ASCII and Latin-1 letters), the first section of a
// name counts.
#ifndef KOLTRA_CLI_PROFILE_NAMES_H
#define KOLTRA_CLI_PROFILE_NAMES_H

#include <string>
#include <string_view>
#include <vector>

namespace cli {

std::vector<std::string> profileSections(std::string_view text);

// The keys of `section`; *found (when given) tells whether the section is there.
std::vector<std::string> profileKeys(std::string_view text, std::string_view section, bool *found = nullptr);

bool profileHasKey(std::string_view text, std::string_view section, std::string_view key);

}  // namespace cli

#endif
