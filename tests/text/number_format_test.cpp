// Number formatting: grouping against the width, fill, separators, and the rounding of
// the conversion showing through.
#include "text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using koltra::String;

namespace {

struct Case {
    double value;
    int16_t decimals, width;
    const char *format;
    std::string expected;
};

void check(const Case *begin, const Case *end)
{
    for (const Case *c = begin; c != end; ++c) {
        SCOPED_TRACE(testing::Message() << c->value << " decimals " << c->decimals << " width " << c->width
                                        << " format \"" << c->format << '"');
        String r = koltra::formatNumber(c->value, c->decimals, c->width, c->format);
        EXPECT_EQ(r.view(), c->expected);
        EXPECT_EQ(r.capacity(), r.length());
    }
}

TEST(FormatNumber, GroupsOnlyWhileShorterThanTheWidth)
{
    const Case cases[] = {
        {1234567.891, 2, 12, " ,.", "1,234,567.89"},
        {1234567.891, 2, 11, " ,.", "1234,567.89"},
        {1234567.891, 2, 10, " ,.", "1234567.89"},
        {1234567.891, 2, 3, " ,.", "1234567.89"},      // never cut
        {1234567.891, 2, 0, " ,.", "1234567.89"},
        {1234567.891, 2, 16, " ,.", "    1,234,567.89"},
        {1234567.891, 2, -14, " ,.", "    1234567.89"},  // negative width: fill, no grouping
        {1234567.891, 2, 12, " .,", "1.234.567,89"},
        {1234567.891, 2, 14, "*'.", "**1'234'567.89"},
        {-1234, 0, 8, " ,.", "  -1,234"},
        {-123, 0, 8, " ,.", "    -123"},               // no separator right after the sign
        {-123456, 0, 9, " ,.", " -123,456"},
        {-123456, 0, 8, " ,.", "-123,456"},
        {123456, 0, 9, " ,.", "  123,456"},
        {1234.5, 1, 10, "0,.", "0001,234.5"},
        {0.5, 2, 8, " ,.", "     .50"},
    };
    check(std::begin(cases), std::end(cases));
}

TEST(FormatNumber, RoundingOfTheConversionShowsThrough)
{
    const Case cases[] = {
        {0, 0, 0, " ,.", ""},        // only the fill is left of 0 with no decimals
        {0, 0, 4, "*,.", "****"},
        {-0.3, 0, 0, " ,.", "-"},
        {0.5, 2, 0, " ,.", ".50"},
        {1.995, 2, 6, " ,.", "     2"},  // the decimals vanish with the all-zero fraction
        {2, 2, 0, " ,.", "2.00"},
        {1.2, 2, 0, " ,.", "1.20"},
        {1.195, 2, 0, " ,.", "1.2"},
        {0.25, 2, 0, " ,.", ".25"},
        {1.7, 0, 0, " ,.", "2"},       // no point left at the end
        {1.5, 0, 0, " ,.", "2"},
        {2.5, 0, 0, " ,.", "3"},       // half away from zero
        {-2.5, 0, 0, " ,.", "-3"},
        {1.7, -1, 0, " ,.", "2"},      // negative decimals count as 0
        {0.1, 20, 0, " ,.", ".1"},     // beyond 14 decimals: no rounding
        {2, 2, 0, " ,;", "2;00"},
        {-0.5, 1, 5, " ,,", "  -,5"},
    };
    check(std::begin(cases), std::end(cases));
}

TEST(FormatNumber, GroupingCountsTheDigitsBeforeThePoint)
{
    // When the rounded value shows fewer decimals than asked for, the separators still
    // go every three digits of the integer part.
    const Case cases[] = {
        {1234567.195, 2, 12, " ,.", " 1,234,567.2"},
        {1234.995, 2, 8, " ,.", "   1,235"},
        {1234567.995, 2, 12, " ,.", "   1,234,568"},
    };
    check(std::begin(cases), std::end(cases));
}

TEST(FormatNumber, MissingFormatCharactersAndExtremeWidths)
{
    const Case cases[] = {
        {1234.5, 2, 10, "", "  1,234.50"},
        {1234.5, 2, 10, "*", "**1,234.50"},
        {1234.5, 2, 10, "*.", "**1.234.50"},
        {1234.5, 2, 10, "*;:x", "**1;234:50"},  // characters after the third are ignored
    };
    check(std::begin(cases), std::end(cases));

    String wide = koltra::formatNumber(1.5, 1, -32768, " ,.");
    ASSERT_EQ(wide.length(), String::kMaxLength);
    EXPECT_EQ(wide.view().substr(String::kMaxLength - 4), " 1.5");
    String grouped = koltra::formatNumber(-1e300, 2, 32767, "_,.");
    ASSERT_EQ(grouped.length(), String::kMaxLength);
    // 1e300 shows no decimals: its expansion has nothing after the point.
    const size_t sign = grouped.view().find('-');
    ASSERT_NE(sign, std::string_view::npos);
    EXPECT_EQ(grouped.view().find_first_not_of('_'), sign);
    EXPECT_EQ(grouped.view().substr(sign, 7), "-1,000,");
    EXPECT_EQ(grouped.view().substr(String::kMaxLength - 8), ",000,000");
    EXPECT_EQ(grouped.length() - sign, 2 + 300 + 100u);  // 100 separators
    EXPECT_EQ(koltra::formatNumber(INFINITY, 2, 5, " ,.").view(), "  INF");
}

}  // namespace
