// The interest amount: its rounding checked bit for bit against a software model of the
// 80-bit extended multiplication, and the year basis.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#include "date/calendar.h"
#include "date/interest.h"

using namespace koltra;

namespace {

// A nonzero finite value of the extended format: sign, 64-bit significand with its top
// bit set, and the exponent of that top bit. Enough to model the multiplications
// without the hardware, so the test does not repeat the code it checks.
struct Extended {
    bool negative;
    uint64_t significand;
    int exponent;
};

Extended fromDouble(double v)
{
    int e;
    double f = std::frexp(std::fabs(v), &e);  // f in [0.5, 1)
    auto bits = static_cast<uint64_t>(std::ldexp(f, 64));  // exact: 53 bits shifted up
    return Extended{v < 0, bits, e - 1};
}

// Round-to-nearest-even of a 128-bit product to 64 bits.
Extended multiply(Extended a, Extended b)
{
    unsigned __int128 p = static_cast<unsigned __int128>(a.significand) * b.significand;
    int exponent = a.exponent + b.exponent;
    int shift = 64;
    if (p >> 127)
        ++exponent;
    else
        shift = 63;
    uint64_t kept = static_cast<uint64_t>(p >> shift);
    unsigned __int128 rest = p & ((static_cast<unsigned __int128>(1) << shift) - 1);
    unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rest > half || (rest == half && (kept & 1))) {
        if (++kept == 0) {
            kept = uint64_t{1} << 63;
            ++exponent;
        }
    }
    return Extended{a.negative != b.negative, kept, exponent};
}

// Round-to-nearest-even to the 53 bits of a 64-bit real.
double toDouble(Extended x)
{
    uint64_t kept = x.significand >> 11, rest = x.significand & 0x7FF;
    if (rest > 0x400 || (rest == 0x400 && (kept & 1)))
        ++kept;  // may reach 2^53, which ldexp still represents exactly
    double v = std::ldexp(static_cast<double>(kept), x.exponent - 52);
    return x.negative ? -v : v;
}

double modelAmount(int32_t days, double principal, double rate, double perDay)
{
    Extended x = multiply(multiply(multiply(fromDouble(days), fromDouble(rate)), fromDouble(principal)),
                          fromDouble(kPercent));
    return toDouble(x) * perDay;
}

TEST(Interest, AmountRoundsLikeTheExtendedModelToTheLastBit)
{
    std::mt19937_64 rng(1995);
    std::uniform_int_distribution<int32_t> days(-40000, 40000);
    std::uniform_real_distribution<double> rate(0.01, 30.0), principal(1.0, 1e9);
    const double bases[] = {kPerDay360, kPerDay365, kPerDay366};
    int differFromPlainDoubles = 0;
    for (int i = 0; i < 200000; ++i) {
        int32_t d = days(rng);
        if (d == 0)
            continue;
        double r = rate(rng), p = principal(rng), b = bases[i % 3];
        double expected = modelAmount(d, p, r, b);
        double actual = simpleInterest(d, p, r, b);
        ASSERT_EQ(std::bit_cast<uint64_t>(actual), std::bit_cast<uint64_t>(expected))
            << "days " << d << " rate " << r << " principal " << p;
        double plain = static_cast<double>(d) * r * p * kPercent * b;
        differFromPlainDoubles += plain != actual;
    }
    // The model is not a restatement of 64-bit arithmetic: the two part often.
    EXPECT_GT(differFromPlainDoubles, 1000);
}

TEST(Interest, SampleAmounts)
{
    // A whole year at 10 % on 1000 is exactly 100 on every basis that matches the year.
    struct Case {
        int32_t days;
        double perDay, amount, tolerance;
    } cases[] = {
        {365, 1.0 / 365, 100.0, 0},
        {366, 1.0 / 366, 100.0, 0},
        {360, 1.0 / 360, 100.0, 0},
        {365, 1.0 / 360, 101.3888888888889, 1e-12},
        {31, 1.0 / 365, 8.493150684931507, 1e-12},
        {0, 1.0 / 365, 0.0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.days << " days, 1/" << 1 / c.perDay);
        EXPECT_NEAR(simpleInterest(c.days, 1000, 10, c.perDay), c.amount, c.tolerance);
        EXPECT_EQ(simpleInterest(-c.days, 1000, 10, c.perDay), -simpleInterest(c.days, 1000, 10, c.perDay));
    }
}

TEST(Interest, YearBasis)
{
    struct Row {
        const char *first, *layout;
        int16_t flags;
        double perDay;
    } rows[] = {
        {"19950101", "YYYYMMDD", 0, 1.0 / 365},  {"19960101", "YYYYMMDD", 0, 1.0 / 366},
        {"19000101", "YYYYMMDD", 0, 1.0 / 365},  {"20000101", "YYYYMMDD", 0, 1.0 / 366},
        {"19960101", "YYYYMMDD", 2, 1.0 / 360},  {"19960101", "YYYYMMDD", 4, 1.0 / 365},
        {"19960101", "YYYYMMDD", 6, 1.0 / 360},  {"19950101", "YYYYMMDD", 1, 1.0 / 365},
        {"01.01.96", "DD.MM.YY", 0, 1.0 / 366},   // the year 96 is a leap year
        {"01.01.00", "DD.MM.YY", 0, 1.0 / 366},   // and so is the year 0
        {"01.01.01", "DD.MM.YY", 0, 1.0 / 365},
        {"0101", "DDMM", 0, 1.0 / 366},           // no year reads as the year 0, a leap year
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.first << " " << r.layout << " flags " << r.flags);
        EXPECT_EQ(yearBasisPerDay(r.first, r.layout, r.flags), r.perDay);
    }
}

}  // namespace
