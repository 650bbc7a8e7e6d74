// Check-digit exports through the library: the three forms of each family, booleans as
// -1, null and over-long texts, ordinals.
#include <gtest/gtest.h>

#include <string>

#include "koltra.h"
#include "support/host.h"

using testing_support::lastError;
using testing_support::take;

namespace {

class CheckDigitExports : public ::testing::Test {
protected:
    // Reading the error here discards any error left by earlier code, so TearDown sees only this
    // test's own error.
    void SetUp() override { lastError(); }
    // take releases each returned string, so after each test the string count must be back at
    // zero.
    void TearDown() override
    {
        EXPECT_EQ(lastError(), 0);
        EXPECT_EQ(HostStringsAlive(), 0);
    }
};

TEST_F(CheckDigitExports, AppendComputeAndTest)
{
    EXPECT_EQ(take(MODULUS10("7992739871")), "79927398713");
    // The separators are skipped, and only the check digit comes back.
    EXPECT_EQ(take(MODULUS10CALC("7992-7398-71")), "3");
    EXPECT_EQ(MODULUS10VALID("79927398713"), -1);
    EXPECT_EQ(MODULUS10VALID("79927398710"), 0);
    EXPECT_EQ(take(MODULUS11("1234567")), "12345674");
    // "6" leaves remainder 1, where no digit fits, so '-' is appended.
    EXPECT_EQ(take(MODULUS11("6")), "6-");
    EXPECT_EQ(take(MODULUS11("14")), "140");
    EXPECT_EQ(take(MODULUS11CALC("8601.11.1794")), "7");
    EXPECT_EQ(MODULUS11VALID("6-"), -1);
    EXPECT_EQ(MODULUS11VALID("12345675"), 0);
}

TEST_F(CheckDigitExports, EmptyAndNullTexts)
{
    // Null and empty texts behave alike: the check is "0", and the text is not valid.
    for (const char *text : {"", static_cast<const char *>(nullptr)}) {
        SCOPED_TRACE(text ? "empty" : "null");
        EXPECT_EQ(take(MODULUS10(text)), "0");
        EXPECT_EQ(take(MODULUS10CALC(text)), "0");
        EXPECT_EQ(take(MODULUS11(text)), "0");
        EXPECT_EQ(take(MODULUS11CALC(text)), "0");
        EXPECT_EQ(MODULUS10VALID(text), 0);
        EXPECT_EQ(MODULUS11VALID(text), 0);
    }
    // The body before the check is empty and checks to 0, so "0" is valid.
    EXPECT_EQ(MODULUS10VALID("0"), -1);
    EXPECT_EQ(MODULUS11VALID("0"), -1);
}

TEST_F(CheckDigitExports, NoRoomForTheCheckGivesEmptyText)
{
    // The check would make the text 32768 characters, so appending gives empty text, while the
    // CALC form still returns its one character.
    std::string longest(32767, '1');
    EXPECT_EQ(take(MODULUS10(longest.c_str())), "");
    EXPECT_EQ(take(MODULUS11(longest.c_str())), "");
    EXPECT_EQ(take(MODULUS10CALC(longest.c_str())).size(), 1u);
    std::string fits(32766, '1');
    // 32766 characters plus the check make 32767, which still fits.
    EXPECT_EQ(take(MODULUS10(fits.c_str())).size(), 32767u);
}

}  // namespace
