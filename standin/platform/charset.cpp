// Conversion between the ANSI and OEM character sets, and ANSI upper-casing, by table.
#include "platform/charset.h"

#include <cstdlib>

#include "platform/settings.h"

namespace {

#include "platform/charset_tables.inc"

// Pairs a code page number with its two conversion tables, each indexed by the source byte.
struct CodePage {
    uint16_t number;
    const uint8_t *ansiToOem;
    const uint8_t *oemToAnsi;
};

const CodePage kCodePages[] = {
    {437, kAnsiToOem437, kOemToAnsi437},
    {850, kAnsiToOem850, kOemToAnsi850},
    {865, kAnsiToOem865, kOemToAnsi865},
};

// Starts at the first entry, 437.
const CodePage *current = &kCodePages[0];

// Resets to 437 first, so a missing setting, an unparsable one or a number not in kCodePages keeps
// 437; "850" selects 850.
void readSettings()
{
    current = &kCodePages[0];
    if (const char *value = platform::setting("KOLTRA_OEM_CODEPAGE")) {
        const long number = std::strtol(value, nullptr, 10);
        for (const CodePage &page : kCodePages)
            if (page.number == number)
                current = &page;
    }
}

const platform::SettingsReader reader(readSettings);

void convert(const uint8_t *table, const char *from, char *to, uint32_t length)
{
    // The byte is cast to uint8_t so that bytes above 127 index 128 to 255 rather than a negative
    // position. Each byte is read before its own slot is written, which lets the source and
    // destination be the same buffer.
    for (uint32_t i = 0; i < length; ++i)
        to[i] = static_cast<char>(table[static_cast<uint8_t>(from[i])]);
}

}  // namespace

extern "C" {

void AnsiToOemBuff(const char *ansiText, char *oemText, uint32_t length)
{
    convert(current->ansiToOem, ansiText, oemText, length);
}

void OemToAnsiBuff(const char *oemText, char *ansiText, uint32_t length)
{
    convert(current->oemToAnsi, oemText, ansiText, length);
}

uintptr_t AnsiUpper(uintptr_t textOrCharacter)
{
    // Only the low byte of a character value is upper-cased.
    if (textOrCharacter < 0x10000)
        return kAnsiUpper[textOrCharacter & 0xFF];
    // Upper-cases in place up to the NUL.
    for (auto *p = reinterpret_cast<unsigned char *>(textOrCharacter); *p; ++p)
        *p = kAnsiUpper[*p];
    return textOrCharacter;
}

uint16_t PlatformOemCodePage(void) { return current->number; }

}  // extern "C"
