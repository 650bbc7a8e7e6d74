// The debug output: the program's handler, or standard error in the terminal's charset.
#include "platform/debug_output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// When null, texts go to standard error.
PlatformDebugOutputHandler handler = nullptr;

bool terminalIsUtf8()
{
    // The first variable that is set and non-empty decides alone; LC_ALL=C with a UTF-8 LANG
    // counts as not UTF-8.
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return std::strstr(value, "UTF-8") || std::strstr(value, "utf8") || std::strstr(value, "UTF8") ||
                   std::strstr(value, "utf-8");
    }
    return false;
}

}  // namespace

extern "C" {

void OutputDebugString(const char *text)
{
    if (!text)
        return;
    // A handler receives the bytes unconverted.
    if (handler) {
        handler(text);
        return;
    }
    if (!terminalIsUtf8()) {
        std::fputs(text, stderr);
        return;
    }
    std::string out;
    for (const char *p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // A Latin-1 byte is its own code point, so a byte of 128 or more becomes two UTF-8 bytes;
        // for example, 0xE9 becomes C3 A9.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    std::fputs(out.c_str(), stderr);
}

PlatformDebugOutputHandler PlatformSetDebugOutputHandler(PlatformDebugOutputHandler next)
{
    PlatformDebugOutputHandler previous = handler;
    handler = next;
    return previous;
}

}  // extern "C"
