// Number formatting exports through the library.
#include <gtest/gtest.h>

#include <string>

#include "koltra.h"
#include "support/host.h"

using testing_support::lastError;
using testing_support::take;

namespace {

// FORMNUM formats with a fill, grouping and point taken from the format text, and NUM0 zero-pads.
// Each result is passed through take.
TEST(NumberExports, FormnumAndNum0)
{
    lastError();
    EXPECT_EQ(take(FORMNUM(1234567.891, 2, 12, " ,.")), "1,234,567.89");
    EXPECT_EQ(take(FORMNUM(1234567.891, 2, 12, " .,")), "1.234.567,89");
    EXPECT_EQ(take(FORMNUM(1234567.891, 2, -14, " ,.")), "    1234567.89");
    EXPECT_EQ(take(FORMNUM(-1234, 0, 8, " ,.")), "  -1,234");
    EXPECT_EQ(take(FORMNUM(1.995, 2, 6, "*,.")), "*****2");
    EXPECT_EQ(take(FORMNUM(1234.5, 2, 10, nullptr)), "  1,234.50");  // missing format: space, comma, point
    EXPECT_EQ(take(FORMNUM(0, 0, 0, " ,.")), "");

    // NUM0 follows the same padding rules as longToZeroPaddedText: negatives and counts outside 1
    // to 9 give the plain number.
    struct Case {
        int32_t value;
        int16_t digits;
        std::string expected;
    } cases[] = {
        {7, 3, "007"}, {1234, 3, "1234"}, {-5, 3, "-5"}, {0, 1, "0"}, {5, 0, "5"}, {5, 10, "5"}, {12, 9, "000000012"},
        {5, -1, "5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.digits);
        EXPECT_EQ(take(NUM0(c.value, c.digits)), c.expected);
    }
    EXPECT_EQ(lastError(), 0);
    // No host string from these calls may remain alive once take has consumed each result.
    EXPECT_EQ(HostStringsAlive(), 0);
}

}  // namespace
