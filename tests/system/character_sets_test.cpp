// Conversions between the Windows and DOS character sets for every byte of each OEM
// code page, checked against the C library's own converters, and ANSI upper-casing.
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdlib>
#include <string>

#include "platform/charset.h"
#include "platform/settings.h"
#include "system/character_sets.h"
#include "system/upper_text.h"

namespace {

using koltra::String;

// Selects an OEM code page for the life of the object.
class CodePage {
public:
    explicit CodePage(const char *number)
    {
        setenv("KOLTRA_OEM_CODEPAGE", number, 1);
        PlatformReadSettings();
    }
    ~CodePage()
    {
        unsetenv("KOLTRA_OEM_CODEPAGE");
        PlatformReadSettings();
    }
};

// The byte iconv converts `byte` to, or -1 when the target set lacks the character.
int iconvByte(const char *to, const char *from, unsigned char byte)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return -2;
    char in[1] = {static_cast<char>(byte)};
    char out[8];
    char *ip = in, *op = out;
    size_t il = 1, ol = sizeof out;
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    return r == static_cast<size_t>(-1) || op - out != 1 ? -1 : static_cast<unsigned char>(out[0]);
}

std::string str(const String &s) { return std::string(s.view()); }

bool isAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

TEST(CharacterSets, EveryByteOfEachCodePageAgainstTheCLibrary)
{
    for (const char *page : {"437", "850", "865"}) {
        SCOPED_TRACE(page);
        CodePage selected(page);
        const std::string oemName = std::string("IBM") + page;
        ASSERT_EQ(PlatformOemCodePage(), std::atoi(page));
        int exact = 0;
        for (int direction = 0; direction < 2; ++direction) {
            const bool fromAnsi = direction == 0;
            const char *from = fromAnsi ? "CP1252" : oemName.c_str();
            const char *to = fromAnsi ? oemName.c_str() : "CP1252";
            for (int b = 0; b < 256; ++b) {
                SCOPED_TRACE(testing::Message() << (fromAnsi ? "ANSI " : "OEM ") << b);
                const std::string in(1, static_cast<char>(b));
                const std::string there = str(fromAnsi ? koltra::ansiToOem(in) : koltra::oemToAnsi(in));
                ASSERT_EQ(there.size(), 1u);
                const auto got = static_cast<unsigned char>(there[0]);
                const int expected = iconvByte(to, from, static_cast<unsigned char>(b));
                ASSERT_NE(expected, -2) << "no converter " << from << " -> " << to;
                if (expected >= 0) {
                    EXPECT_EQ(got, expected);
                    // ... and it comes back.
                    const std::string back = str(fromAnsi ? koltra::oemToAnsi(there) : koltra::ansiToOem(there));
                    EXPECT_EQ(back, in);
                    ++exact;
                } else {
                    EXPECT_TRUE(got == '?' || isAsciiLetter(got)) << int(got);
                }
            }
        }
        EXPECT_GT(exact, 2 * 128 + 100);  // the sets share far more than ASCII
    }
}

TEST(CharacterSets, MissingCharactersLoseTheirAccentOrBecomeAQuestionMark)
{
    struct Case {
        const char *page;
        const char *ansi;
        const char *oem;
    } cases[] = {
        {"437", "\xC3\xF5\x8A\xDD\x9F", "AoSYY"},  // A-tilde, o-tilde, S-caron, Y-acute, Y-diaeresis
        {"437", "\x80\xD8\xA4", "???"},            // euro, O-slash (no base letter), currency sign
        {"850", "\xC3\xF5\xD8", "\xC7\xE4\x9D"},   // held by 850
        {"865", "\xD8\xF8\xC3", "\x9D\x9B" "A"},   // O-slash and o-slash held by 865, A-tilde not
        {"437", "\x81\x8D", "??"},                 // bytes Windows-1252 leaves undefined
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " " << c.oem);
        CodePage selected(c.page);
        EXPECT_EQ(str(koltra::ansiToOem(c.ansi)), c.oem);
    }
}

TEST(CharacterSets, UnknownCodePageFallsBackTo437AndEmptyStaysEmpty)
{
    CodePage selected("1250");
    EXPECT_EQ(PlatformOemCodePage(), 437);
    EXPECT_EQ(str(koltra::ansiToOem("\xE9")), "\x82");
    EXPECT_TRUE(koltra::ansiToOem("").empty());
    EXPECT_TRUE(koltra::oemToAnsi("").empty());
}

TEST(UpperText, AsciiByBitAndTheRestByTheAnsiTable)
{
    struct Case {
        const char *text, *upper;
    } cases[] = {
        {"win.ini", "WIN.INI"},
        {"c:\\windows\\Win.Ini", "C:\\WINDOWS\\WIN.INI"},
        {"\xE0\xE9\xFE\xFF", "\xC0\xC9\xDE\x9F"},  // a-grave e-acute thorn y-diaeresis
        {"\x9A\x9C\x9E", "\x8A\x8C\x8E"},           // s-caron oe z-caron
        {"\xDF\xB5\xF7", "\xDF\xB5\xF7"},           // sharp s, micro and division stay
        {"{|}~`@[", "{|}~`@["},                     // around the letters, unchanged
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(str(koltra::upperText(c.text)), c.upper);
    }
    // Embedded 0 bytes are copied, not cut.
    EXPECT_EQ(str(koltra::upperText(std::string_view("a\0b", 3))), std::string("A\0B", 3));
}

TEST(AnsiUpper, TextInPlaceAndSingleCharacters)
{
    char text[] = "stra\xDF" "e \xE6";
    EXPECT_EQ(AnsiUpper(reinterpret_cast<uintptr_t>(text)), reinterpret_cast<uintptr_t>(text));
    EXPECT_STREQ(text, "STRA\xDF" "E \xC6");
    EXPECT_EQ(AnsiUpper('q'), uintptr_t('Q'));
    EXPECT_EQ(AnsiUpper(0xF8), uintptr_t(0xD8));
}

}  // namespace
