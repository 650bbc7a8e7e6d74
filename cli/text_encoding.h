// The character sets of text files the koltra tool reads and writes. Tables hold
// Windows-1252 bytes; text files are UTF-8 unless the user names the old form
// (cp1252 or latin-1), whose bytes go into the table as they stand. The five bytes
// Windows-1252 leaves unassigned (81, 8D, 8F, 90, 9D) stand for the control characters
// of the same number, as web browsers read them, so every byte 1 to 255 of a cell has
// one UTF-8 form and comes back from it.
#ifndef KOLTRA_CLI_TEXT_ENCODING_H
#define KOLTRA_CLI_TEXT_ENCODING_H

#include <string>
#include <string_view>

namespace cli {

enum class Encoding { kUtf8, kBytes };

// "utf-8" (also "utf8"), "cp1252" (also "windows-1252") or "latin-1" (also "latin1",
// "iso-8859-1"), in any case; throws a usage Failure naming any other.
Encoding encodingNamed(const std::string &name);

// A text file's bytes as table bytes. For UTF-8: a leading byte-order mark is dropped;
// a byte sequence that is not UTF-8, or a character Windows-1252 has no byte for, throws
// a Failure naming `file`, the line and the column (in characters, from 1). kBytes
// returns the bytes unchanged.
std::string toTable(std::string &&fileBytes, Encoding e, const std::string &file);

// Appends table bytes in the file's encoding.
void appendFromTable(std::string &out, std::string_view tableBytes, Encoding e);
// Writes table bytes in the file's encoding at `to`, which has room for three bytes a
// table byte; the end of what was written.
char *writeFromTable(char *to, std::string_view tableBytes, Encoding e);

}  // namespace cli

#endif
