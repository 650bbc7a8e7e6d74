/*
 * Converts texts between the ANSI and OEM character sets by passing an output buffer of the same
 * length to the platform's conversion call; empty text skips the call.
 */
#include "system/character_sets.h"

#include "platform/charset.h"

namespace koltra {
namespace {

String converted(std::string_view text, void (*convert)(const char *, char *, uint32_t))
{
    if (text.empty())
        return String();
    String out = String::withLength(static_cast<int>(text.size()));
    // If the buffer came back shorter than asked, the conversion is skipped and out is returned
    // unconverted.
    if (out.length() == static_cast<int>(text.size()))
        convert(text.data(), out.data(), static_cast<uint32_t>(text.size()));
    return out;
}

}  // namespace

String ansiToOem(std::string_view text) { return converted(text, AnsiToOemBuff); }

String oemToAnsi(std::string_view text) { return converted(text, OemToAnsiBuff); }

}  // namespace koltra
