// Text arguments longer than the longest String (32 767 bytes) cannot be held: every
// export refuses them alike, with its neutral result, no runtime error and nothing
// changed. A text of exactly 32 767 bytes is still an ordinary argument.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "koltra.h"
#include "support/host.h"

using testing_support::lastError;
using testing_support::take;

namespace {

constexpr size_t kLongest = 32767;

// Numeric results are turned into text so that every case compares strings, with "0" as the
// neutral number.
std::string number(long long v) { return std::to_string(v); }

// "table" when a call made one (which is then deleted), else "".
std::string made(KoltraTable t)
{
    // A null table maps to the neutral "". A table made by mistake shows up as "table" and is
    // deleted, so no table is left behind.
    if (!t)
        return "";
    ITABDELETE(&t);
    return "table";
}

TEST(TextLimits, ATextTooLongToHoldGivesTheNeutralResultAndRaisesNothing)
{
    // The check-digit cases use 40000 digits, far over the limit. Every other case uses the first
    // refused length, 32768 bytes. Exports with several text arguments appear once for each
    // argument, so each argument is refused on its own.
    const std::string digits(40000, '7');
    const std::string over(kLongest + 1, 'a');  // the first length refused
    const char *d = digits.c_str(), *o = over.c_str();
    const double principal = 1000, rate = 10;
    struct Case {
        const char *call;
        std::function<std::string()> run;
        std::string neutral;
    } cases[] = {
        {"MODULUS10(40000 digits)", [&] { return take(MODULUS10(d)); }, ""},
        {"MODULUS10CALC", [&] { return take(MODULUS10CALC(d)); }, ""},
        {"MODULUS10VALID", [&] { return number(MODULUS10VALID(d)); }, "0"},
        {"MODULUS11", [&] { return take(MODULUS11(d)); }, ""},
        {"MODULUS11CALC", [&] { return take(MODULUS11CALC(d)); }, ""},
        {"MODULUS11VALID", [&] { return number(MODULUS11VALID(d)); }, "0"},
        {"FIND(pattern, 32768 bytes)", [&] { return number(FIND("a", o, 1)); }, "0"},
        {"FIND(32768 bytes, text)", [&] { return number(FIND(o, "a", 1)); }, "0"},
        {"PICK", [&] { return take(PICK(o, 2, 3)); }, ""},
        {"PICKWORD", [&] { return take(PICKWORD(o, 1, 44)); }, ""},
        {"PICKWORDS", [&] { return take(PICKWORDS(o, 1, 2, 44)); }, ""},
        {"PLACE(source)", [&] { return take(PLACE(o, "abc", 1, 1)); }, ""},
        {"PLACE(target)", [&] { return take(PLACE("x", o, 1, 1)); }, ""},
        {"STRIP(text)", [&] { return take(STRIP(o, "a", 3)); }, ""},
        {"STRIP(character)", [&] { return take(STRIP("abc", o, 3)); }, ""},
        {"SUBSTALL(replacement)", [&] { return take(SUBSTALL("b", o, "abc")); }, ""},
        {"SUBSTALL(text)", [&] { return take(SUBSTALL("b", "c", o)); }, ""},
        {"SWAPSTR(pattern)", [&] { return take(SWAPSTR("19991231", o, "DD.MM.YYYY")); }, ""},
        {"SWAPCHRS", [&] { return take(SWAPCHRS(o, "ab")); }, ""},
        {"CRLF", [&] { return take(CRLF(o, -97)); }, ""},
        {"FORMNUM(format)", [&] { return take(FORMNUM(1.5, 2, 10, o)); }, ""},
        {"GETDAYNUMBER(layout)", [&] { return number(GETDAYNUMBER("31.12.1995", o)); }, "0"},
        {"GETNUMDAYS(layout)", [&] { return number(GETNUMDAYS("01.01.1996", "01.03.1996", o, 0)); }, "0"},
        {"GETNUMDAYS(date)", [&] { return number(GETNUMDAYS(o, "01.03.1996", "DD.MM.YYYY", 0)); }, "0"},
        {"GETDATESTR(layout)", [&] { return take(GETDATESTR(71587, o)); }, ""},
        {"SWAPDATE", [&] { return take(SWAPDATE(o)); }, ""},
        {"INTEREST(layout)",
         [&] { return number(static_cast<long long>(INTEREST("01.01.1996", "01.01.1997", o, &principal, &rate, 0))); },
         "0"},
        {"ENCRYPT(text)", [&] { return take(ENCRYPT(o, "key")); }, ""},
        {"ENCRYPT(key)", [&] { return take(ENCRYPT("text", o)); }, ""},
        {"DECRYPT(ciphertext)", [&] { return take(DECRYPT(o, "key")); }, ""},
        {"DECRYPT7(key)", [&] { return take(DECRYPT7("abcdef", o)); }, ""},
        {"DECRYPTZ(ciphertext)", [&] { return take(DECRYPTZ(o, "key")); }, ""},
        {"ENCRYPTZ(key)", [&] { return take(ENCRYPTZ("text", o)); }, ""},
        {"ENCRYPT7(text)", [&] { return take(ENCRYPT7(o, "key")); }, ""},
        {"ANSITOASCII", [&] { return take(ANSITOASCII(o)); }, ""},
        {"ASCIITOANSI", [&] { return take(ASCIITOANSI(o)); }, ""},
        {"FULLPATH", [&] { return take(FULLPATH(o)); }, ""},
        {"FILEFIND", [&] { return take(FILEFIND(o)); }, ""},
        {"FILEGETPATH", [&] { return take(FILEGETPATH(o)); }, ""},
        {"FILEGETNAME", [&] { return take(FILEGETNAME(o)); }, ""},
        {"FILEGETFILENAME", [&] { return take(FILEGETFILENAME(o)); }, ""},
        {"FILEGETEXT", [&] { return take(FILEGETEXT(o)); }, ""},
        {"FILEEXIST", [&] { return number(FILEEXIST(o)); }, "0"},
        {"FILEGETSIZE", [&] { return number(FILEGETSIZE(o)); }, "0"},
        {"FILEGETDATE", [&] { return take(FILEGETDATE(o)); }, ""},
        {"FILEGETTIME", [&] { return take(FILEGETTIME(o)); }, ""},
        {"FILEGETATTR", [&] { return take(FILEGETATTR(o)); }, ""},
        {"INIFILEGETSTRING(section)", [&] { return take(INIFILEGETSTRING("KOLTRA.INI", o, "key")); }, ""},
        {"SOUND", [&] { return number(SOUND(o)); }, "0"},
        {"ITABFROMSTRING(text)", [&] { return made(ITABFROMSTRING(o, ",")); }, ""},
        {"ITABFROMSTRING(separator)", [&] { return made(ITABFROMSTRING("a,b", o)); }, ""},
        {"ITABENVSTRING", [&] { return made(ITABENVSTRING(o)); }, ""},
        {"ITABDIR", [&] { return made(ITABDIR(o, 0, 0)); }, ""},
        {"ITABREAD", [&] { return made(ITABREAD(o, 2, ';')); }, ""},
        {"ITABREADFMT(template)", [&] { return made(ITABREADFMT("KOLTRA.TXT", o, 0)); }, ""},
        {"ITABFILEINFO", [&] { return made(ITABFILEINFO(o)); }, ""},
        {"FILEGETVERSION", [&] { return take(FILEGETVERSION(o)); }, ""},
        {"FILEFINDPATH", [&] { return take(FILEFINDPATH(o)); }, ""},
    };
    // Any error left over from earlier tests is read and dropped before the cases run. The check
    // after each call then sees only what that call raised.
    lastError();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(c.run(), c.neutral);
        EXPECT_EQ(lastError(), 0);
    }
    // No host strings outlive the calls, the refused ones included.
    EXPECT_EQ(HostStringsAlive(), 0);
}

// SUBST refuses the over-long text with "" and does not write through its position pointer, which
// stays at 3.
TEST(TextLimits, SubstLeavesItsPositionAlone)
{
    const std::string over(kLongest + 1, 'b');
    int16_t position = 3;
    EXPECT_EQ(take(SUBST("b", "c", over.c_str(), &position)), "");
    EXPECT_EQ(position, 3);
}

TEST(TextLimits, TablesKeepTheirCellsAndFindNothing)
{
    const std::string over(kLongest + 1, 'x'), longest(kLongest, 'x');
    KoltraTable t = ITABNEW(3, 2);
    ITABPUT(t, 1, 1, "kept");
    ITABPUT(t, 1, 1, over.c_str());
    ITABPUTLINE(t, 1, over.c_str());
    EXPECT_EQ(take(ITABGET(t, 1, 1)), "kept");
    ITABPUT(t, 2, 1, over.c_str());  // an unallocated line stays so
    EXPECT_EQ(ITABGETSIZE(t), 4 * 4 + 3 * 12 + 4);

    ITABPUT(t, 3, 1, longest.c_str());
    EXPECT_EQ(ITABFIND(t, over.c_str(), 1, 1, 2048), 0);
    EXPECT_EQ(ITABFINDGE(t, over.c_str(), 1), 0);
    EXPECT_EQ(ITABFIND(t, longest.c_str(), 1, 1, 0), 3);
    EXPECT_EQ(ITABWRITE(t, over.c_str(), 0, 0), -1);  // no such file name: a failure
    // ITABWRITE reports its failure through the -1 result only and raises no runtime error.
    EXPECT_EQ(lastError(), 0);
    ITABDELETE(&t);
    EXPECT_EQ(HostStringsAlive(), 0);
}

TEST(TextLimits, TheLongestTextIsAnOrdinaryArgument)
{
    // The digits are 32766 zeros followed by a 5, so the text is exactly kLongest bytes long.
    std::string digits(kLongest - 1, '0');
    digits += '5';
    // The check character of "0...05" is 9; the text with it would be one byte too long.
    EXPECT_EQ(take(MODULUS10CALC(digits.c_str())), "9");
    EXPECT_EQ(take(MODULUS10(digits.c_str())), "");
    // 32767 is also the largest int16_t, so the position of the last byte still fits the result.
    // PICK with start -1 returns that last byte, "5".
    EXPECT_EQ(FIND("5", digits.c_str(), 1), static_cast<int16_t>(kLongest));
    EXPECT_EQ(take(PICK(digits.c_str(), -1, 1)), "5");
}

}  // namespace
