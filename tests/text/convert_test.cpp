// Conversions between numbers and text.
#include "text/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace koltra;

namespace {

// One realToText expectation; decimals of -1 asks for as many places as the value needs, with
// trailing zeros cut.
struct RealCase {
    double value;
    int16_t decimals;
    const char *text;
};

TEST(RealToText, RoundsTwiceAndCutsTrailingZeros)
{
    // These cases pin the exact output: no zero before the point, and zero itself as "." with -1.
    // With -1, at most 16 significant digits and 15 places survive, so 2/3 ends in 7, 5e-16 rounds
    // up to the last place and 4e-16 vanishes. A carry drops the trailing zeros: 1.195 gives "1.2"
    // and 1.995 gives "2", while 1.2 keeps "1.20".
    const RealCase cases[] = {
        {0.25, -1, ".25"},
        {1234.5, -1, "1234.5"},
        {-0.5, -1, "-.5"},
        {0.0, -1, "."},
        {100.0, -1, "100"},
        {2.0, 2, "2.00"},
        {0.0, 2, ".00"},
        {0.25, 2, ".25"},
        {1.2, 2, "1.20"},
        {1.195, 2, "1.2"},
        {1.995, 2, "2"},
        {1.7, 0, "2."},
        {1.5, 0, "2"},
        {-1.5, 0, "-2"},
        {-2.0, 2, "-2.00"},
        {-0.001, 2, "-.00"},
        // Digits past the 16th significant one are zeros.
        {123456789.123456789, -1, "123456789.1234568"},
        {0.1, -1, ".1"},
        {1.0 / 3.0, -1, ".333333333333333"},
        {2.0 / 3.0, -1, ".666666666666667"},
        {123.456, 15, "123.456"},
        {1e20, -1, "100000000000000000000"},
        {1e-10, -1, ".0000000001"},
        {0.000123456789012345678, -1, ".000123456789012"},
        // 1 + 2^-16 is 1.0000152587890625 exactly: a true tie at the 16th digit rounds up.
        {1.0000152587890625, -1, "1.000015258789063"},
        // Rounding to 15 places carries into a new leading digit.
        {0.9999999999999999, -1, "1"},
        {9.9999999999999999e-5, -1, ".0001"},
        {5e-16, -1, ".000000000000001"},
        {4e-16, -1, "."},
        {-7.25, 1, "-7.3"},
        {12.345, 14, "12.34500000000001"},
    };
    for (const RealCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals);
        EXPECT_EQ(realToText(c.value, c.decimals).view(), c.text);
    }
}

// The decimals argument does not change the words for infinities and NaN.
TEST(RealToText, NonFiniteValues)
{
    EXPECT_EQ(realToText(std::numeric_limits<double>::infinity(), -1).view(), "INF");
    EXPECT_EQ(realToText(-std::numeric_limits<double>::infinity(), 2).view(), "-INF");
    EXPECT_EQ(realToText(std::nan(""), -1).view(), "NAN");
}

// DBL_MAX expands to 309 characters, its integer digits alone with no point. Only the first 16
// significant digits come from the value; the rest are zeros.
TEST(RealToText, LargestValueFits)
{
    String s = realToText(std::numeric_limits<double>::max(), -1);
    EXPECT_EQ(s.length(), 309);
    EXPECT_EQ(s.view().substr(0, 17), "17976931348623160");
}

// Zero padding applies only to non-negative values with 1 to 9 digits, and a longer value is never
// cut.
TEST(IntegerToText, PlainPaddedAndHex)
{
    EXPECT_EQ(intToText(0).view(), "0");
    EXPECT_EQ(intToText(-32768).view(), "-32768");
    EXPECT_EQ(longToText(2147483647).view(), "2147483647");
    const struct {
        int32_t value;
        int16_t digits;
        const char *padded;
    } padded[] = {{7, 3, "007"}, {-5, 3, "-5"}, {5, 0, "5"}, {5, 10, "5"}, {5, -1, "5"},
                  {1000, 3, "1000"}, {0, 9, "000000000"}, {999999999, 9, "999999999"}};
    for (auto c : padded) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(longToZeroPaddedText(c.value, c.digits).view(), c.padded);
    }
    // A positive digit count gives uppercase hex keeping only that many low digits: 74565 is
    // 0x12345, so 4 digits show "2345". At most 8 digits appear. A zero count gives lowercase with
    // no padding.
    const struct {
        int32_t value;
        int16_t digits;
        const char *hex;
    } hex[] = {{255, 4, "00FF"}, {74565, 4, "2345"}, {-1, 4, "FFFF"}, {255, 0, "ff"},
               {-1, 0, "ffffffff"}, {-1, 12, "FFFFFFFF"}, {0, 0, "0"}, {0, 2, "00"}};
    for (auto c : hex) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(longToHexText(c.value, c.digits).view(), c.hex);
    }
}

// Spaces and tabs are skipped, but not a newline, and the sign must touch the digits. Overflow
// wraps modulo 2^32: 4294967297 is 2^32 + 1, giving 1.
TEST(TextToNumber, IntegersSkipBlanksAndWrap)
{
    const struct {
        const char *text;
        int32_t value;
    } cases[] = {{"  \t-12abc", -12}, {"- 5", 0}, {"", 0}, {"+7", 7}, {"\n5", 0},
                 {"4294967297", 1}, {"-2147483648", -2147483647 - 1}, {"12 34", 12}};
    for (auto c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textToLong(c.text), c.value);
    }
    EXPECT_EQ(textToLong(nullptr), 0);
    // textToInt wraps to 16 bits: 70000 - 65536 = 4464, 65541 - 65536 = 5, and -32769 + 65536 =
    // 32767.
    EXPECT_EQ(textToInt("70000"), 4464);
    EXPECT_EQ(textToInt("65541"), 5);
    EXPECT_EQ(textToInt("-32769"), 32767);
}

// Unlike the integer readers, reals skip a leading newline. D counts as an exponent letter, and an
// exponent with no digits is left unread. Hex, inf and nan read as 0, overflow gives HUGE_VAL, and
// a comma ends the number.
TEST(TextToNumber, RealsTakeTheLongestDecimalPrefix)
{
    const struct {
        const char *text;
        double value;
    } cases[] = {{"1.5E2x", 150.0}, {"1D3", 1000.0}, {"", 0.0}, {" \n\t-2.5", -2.5}, {".5", 0.5},
                 {"5.", 5.0}, {".", 0.0}, {"1e", 1.0}, {"1e+", 1.0}, {"2d-2", 0.02}, {"0x10", 0.0},
                 {"inf", 0.0}, {"nan", 0.0}, {"+.25e1", 2.5}, {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL},
                 {"1,5", 1.0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textToReal(c.text), c.value);
    }
    EXPECT_EQ(textToReal(nullptr), 0.0);
    // 500 fraction digits must still read as 10/3, so the reader keeps no short digit limit.
    std::string longDigits = "0." + std::string(500, '3') + "e1";
    EXPECT_DOUBLE_EQ(textToReal(longDigits.c_str()), 10.0 / 3.0);
}

// The C locale is made once; if it cannot be made, the reading goes on in the current
// locale and gives the same values.
TEST(TextToNumber, RealsReadAlikeWithoutTheCLocale)
{
    // The test makes its own C locale to drive the first path; passing locale_t(0) drives the
    // fallback, which must give equal values.
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    ASSERT_NE(c, locale_t(0));
    const struct {
        const char *number;
        double value;
    } cases[] = {{"150", 150.0}, {"-2.5", -2.5}, {".5", 0.5}, {"+.25e1", 2.5}, {"2e-2", 0.02}, {"1e400", HUGE_VAL},
                 {"0.1", 0.1}};
    for (auto k : cases) {
        SCOPED_TRACE(k.number);
        EXPECT_EQ(detail::decimalToReal(k.number, c), k.value);
        EXPECT_EQ(detail::decimalToReal(k.number, locale_t(0)), k.value);
    }
    freelocale(c);
}

}  // namespace
