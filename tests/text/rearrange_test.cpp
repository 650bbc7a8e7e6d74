// Rearranging by letter patterns: runs longer and shorter than their targets, fixed
// characters, letters missing on either side, repeated runs, short sources.
#include "text/rearrange.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

using koltra::String;

namespace {

String S(std::string_view v) { return String::fromView(v); }

TEST(RearrangeByPattern, MovesRunsOfLetters)
{
    struct Case {
        std::string_view source, from, to, expected;
    } cases[] = {
        {"ABCDEFGH", "YYYYMMDD", "DD.MM.YYYY", "GH.EF.ABCD"},
        {"ABCDEF", "YYMMDD", "YYYYMMDD", "00ABCDEF"},           // short runs get leading zeros
        {"19991231", "YYYYMMDD", "DD.MM.YY", "31.12.99"},       // long runs keep their right end
        {"31.12.1999", "DD.MM.YYYY", "YYYYMMDD", "19991231"},   // fixed characters are skipped
        {"19991231", "YYYYMMDD", "YYYY", "1999"},               // letters missing in the target go
        {"19991231", "YYYYMMDD", "DD.MM.YYYY HH:NN", "31.12.1999 HH:NN"},  // unfilled letters stay
        {"1231", "MMDD", "YYYYMMDD", "YYYY1231"},
        {"AB-CD", "XX-XX", "XX", "CD"},                         // the last run of a letter wins
        {"ABCD", "XXYY", "XX-XX", "AB-XX"},                     // only the first target run is filled
        {"1234", "YYYYMMDD", "DD.MM.YYYY", "  .  .1234"},       // a short source reads as spaces
        {"ABC", "@@?", "??@@", "??AB"},                         // '@' is a letter, '?' is fixed
        {"ab", "\xC4\xC4", "<\xC4\xC4>", "<ab>"},               // bytes above 127 are letters
        {"ABCD", "yyyy", "YYYY", "YYYY"},                       // letters are told apart by case
        {"ABCD", "", "DD.MM", "DD.MM"},
        {"ABCD", "YYYY", "", ""},
        {"", "YYYY", "YYYY", "    "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " from " << c.from << " to " << c.to);
        String r = koltra::rearrangeByPattern(S(c.source).view(), S(c.from).view(), S(c.to).view());
        EXPECT_EQ(r.view(), c.expected);
        EXPECT_EQ(r.capacity(), r.length());
    }
}

TEST(RearrangeByPattern, RefusedBufferGivesEmptyText)
{
    String source = S("19991231"), from = S("YYYYMMDD"), to = S("DD.MM.YYYY");
    int64_t blocks = FarBlocksInUse();
    // The result is the only allocation.
    FarFailAllocation(1);
    String refused = koltra::rearrangeByPattern(source.view(), from.view(), to.view());
    FarFailAllocation(0);
    EXPECT_TRUE(refused.usesSharedEmpty());
    EXPECT_EQ(FarBlocksInUse(), blocks);
    EXPECT_EQ(koltra::rearrangeByPattern(source.view(), from.view(), to.view()).view(), "31.12.1999");
}

}  // namespace
