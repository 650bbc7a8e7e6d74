// Rearranging by letter patterns: runs longer and shorter than their targets, fixed
// characters, letters missing on either side, repeated runs, short sources.
#include "text/rearrange.h"

#include <gtest/gtest.h>

#include <random>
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

// The rule as stated, run for run from the left, each run overwriting what an earlier
// run of its letter placed.
std::string byTheRule(std::string_view source, std::string_view from, std::string_view to)
{
    std::string out(to);
    auto letter = [](char c) { return static_cast<unsigned char>(c) >= 64; };
    for (size_t i = 0; i < from.size();) {
        size_t end = i;
        while (end < from.size() && from[end] == from[i])
            ++end;
        const size_t g = to.find(from[i]);
        if (letter(from[i]) && g != std::string_view::npos) {
            size_t g2 = g;
            while (g2 < to.size() && to[g2] == from[i])
                ++g2;
            const size_t r1 = end - i, r2 = g2 - g, j = std::min(r1, r2);
            for (size_t k = 0; k < r2; ++k) {
                const size_t at = end - j + k - (r2 - j);  // source index of target place k
                out[g + k] = k < r2 - j ? '0' : at < source.size() ? source[at] : ' ';
            }
        }
        i = end;
    }
    return out;
}

TEST(RearrangeByPattern, AgreesWithTheRuleOnRandomPatterns)
{
    std::mt19937 rng(17);
    const char alphabet[] = {'A', 'B', 'C', '.', '1', '\xC4', '@'};
    auto random = [&](size_t n) {
        std::string s(n, ' ');
        for (char &c : s)
            c = alphabet[rng() % sizeof alphabet];
        return s;
    };
    for (int round = 0; round < 2000; ++round) {
        const std::string source = random(rng() % 24), from = random(rng() % 24), to = random(rng() % 24);
        SCOPED_TRACE(testing::Message() << source << " from " << from << " to " << to);
        ASSERT_EQ(koltra::rearrangeByPattern(source, from, to).view(), byTheRule(source, from, to));
    }
}

TEST(RearrangeByPattern, ManyRunsOfOneLetterOntoALongRun)
{
    // 16 384 runs of A: only the last, one character long, is placed.
    std::string from, source;
    for (int i = 0; i < 16383; ++i) {
        from += "A.";
        source += "x.";
    }
    from += 'A';
    source += 'z';
    const std::string to(String::kMaxLength, 'A');
    const String r = koltra::rearrangeByPattern(source, from, to);
    EXPECT_EQ(r.view(), std::string(String::kMaxLength - 1, '0') + 'z');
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
