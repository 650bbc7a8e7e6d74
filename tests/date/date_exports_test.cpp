// The calendar and interest exports: sample dates in several layouts, the day-count
// error, the reference outputs of GETDATEINFO and the interest amounts.
#include <gtest/gtest.h>

#include <string>

#include "koltra.h"
#include "support/host.h"

using testing_support::lastError;
using testing_support::take;

namespace {

// SetUp reads the runtime error once, so one left by earlier code is not charged to this test.
// TearDown checks that every HostString handed out was freed.
class DateExports : public ::testing::Test {
protected:
    void SetUp() override { lastError(); }
    void TearDown() override { EXPECT_EQ(HostStringsAlive(), 0); }
};

// Lower-case layouts read like upper-case ones. An empty date reads as day 0 of month 0 of year 0
// (−657468), and null pointers give the same result as empty texts.
TEST_F(DateExports, DayNumbersOfDateTexts)
{
    struct Row {
        const char *date, *layout;
        int32_t dayNumber;
    } rows[] = {
        {"18000101", "YYYYMMDD", 1},        {"20000101", "YYYYMMDD", 73049},
        {"31.12.1995", "dd.mm.yyyy", 71587}, {"31.12.1995", "DD.MM.YYYY", 71587},
        {"951231", "YYMMDD", -622373},      {"19950231", "YYYYMMDD", 71284},
        {"19950303", "YYYYMMDD", 71284},    {"19951200", "YYYYMMDD", 71556},
        {"19951130", "YYYYMMDD", 71556},    {"17991231", "YYYYMMDD", 0},
        {"12/31/1995", "mm/dd/yyyy", 71587}, {"", "YYYYMMDD", -657468},  // day 0 of month 0 of the year 0
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.date) + " / " + r.layout);
        EXPECT_EQ(GETDAYNUMBER(r.date, r.layout), r.dayNumber);
    }
    EXPECT_EQ(GETDAYNUMBER(nullptr, nullptr), GETDAYNUMBER("", ""));
    EXPECT_EQ(lastError(), 0);
}

// Each invalid pair gives −1 and raises error 290. Flag 16384 still gives −1 but raises no error,
// also when combined with flag 1.
TEST_F(DateExports, NumberOfDaysAndItsError)
{
    EXPECT_EQ(GETNUMDAYS("19950131", "19950301", "YYYYMMDD", 0), 29);
    EXPECT_EQ(GETNUMDAYS("19950131", "19950301", "YYYYMMDD", 1), 31);
    EXPECT_EQ(GETNUMDAYS("19950301", "19950131", "YYYYMMDD", 0), -29);
    EXPECT_EQ(GETNUMDAYS("01.01.1900", "01.01.1901", "dd.mm.yyyy", 0), 365);
    EXPECT_EQ(lastError(), 0);
    struct Row {
        const char *first, *second;
    } invalid[] = {{"19951301", "19950101"}, {"19950101", "19950100"}, {"19950132", "19950101"},
                   {"", "19950101"}, {"19950101", "1995"}};
    for (const Row &r : invalid) {
        SCOPED_TRACE(std::string(r.first) + " " + r.second);
        EXPECT_EQ(GETNUMDAYS(r.first, r.second, "YYYYMMDD", 0), -1);
        EXPECT_EQ(lastError(), 290);
        EXPECT_EQ(GETNUMDAYS(r.first, r.second, "YYYYMMDD", 16384), -1);
        EXPECT_EQ(lastError(), 0);
        EXPECT_EQ(GETNUMDAYS(r.first, r.second, "YYYYMMDD", 16384 | 1), -1);
        EXPECT_EQ(lastError(), 0);
    }
}

// Returns the day of the month and writes the other fields through the pointers. 73049 is 1
// January 2000, so adding 59 gives 29 February, day 60 of that leap year.
TEST_F(DateExports, DateInfoThroughReferences)
{
    int16_t year = 0, month = 0, day = 0, reserved = 77, dayOfYear = 0;
    EXPECT_EQ(GETDATEINFO(71587, &year, &month, &day, &reserved, &dayOfYear), 31);
    EXPECT_EQ(year, 1995);
    EXPECT_EQ(month, 12);
    EXPECT_EQ(day, 31);
    EXPECT_EQ(dayOfYear, 365);
    EXPECT_EQ(reserved, 77);  // left unchanged for a valid day number
    EXPECT_EQ(GETDATEINFO(73049 + 59, &year, &month, &day, &reserved, &dayOfYear), 29);
    EXPECT_EQ(month, 2);
    EXPECT_EQ(dayOfYear, 60);

    // 2994989 is one past the last day. Each of these numbers returns 0, writes 1 January 1800
    // with day of year 0, and zeroes the reserved field.
    for (int32_t n : {0, -5, 2994989}) {
        SCOPED_TRACE(n);
        year = month = day = dayOfYear = 9;
        reserved = 77;
        EXPECT_EQ(GETDATEINFO(n, &year, &month, &day, &reserved, &dayOfYear), 0);
        EXPECT_EQ(year, 1800);
        EXPECT_EQ(month, 1);
        EXPECT_EQ(day, 1);
        EXPECT_EQ(dayOfYear, 0);
        EXPECT_EQ(reserved, 0);
    }
    // Null references are skipped.
    EXPECT_EQ(GETDATEINFO(71587, nullptr, nullptr, nullptr, nullptr, nullptr), 31);
    EXPECT_EQ(lastError(), 0);
}

// Single-letter fields keep only the last digit, so 31.12.1995 under D.M.Y writes "1.2.5". A null
// layout gives an empty text.
TEST_F(DateExports, DatesOfDayNumbers)
{
    EXPECT_EQ(GETDATELONG(71587), 19951231);
    EXPECT_EQ(GETDATELONG(0), 18000101);
    EXPECT_EQ(GETDATELONG(-5), 18000101);
    EXPECT_EQ(GETDATELONG(2994988), 99991231);
    struct Row {
        int32_t n;
        const char *layout, *text;
    } rows[] = {
        {71587, "dd.mm.yy", "31.12.95"}, {71587, "YYYY-MM-DD", "1995-12-31"}, {71587, "D.M.Y", "1.2.5"},
        {-1, "DD.MM.YYYY", "01.01.1800"}, {71587, nullptr, ""},
        // Longer than the stack buffer the export uses for ordinary layouts.
        {71587, "DD.MM.YYYY --------------------------------------------------------------- DD",
         "31.12.1995 --------------------------------------------------------------- DD"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.n << " " << (r.layout ? r.layout : "null"));
        EXPECT_EQ(take(GETDATESTR(r.n, r.layout)), r.text);
    }
    EXPECT_EQ(take(SWAPDATE("951231")), "311295");
    EXPECT_EQ(take(SWAPDATE("1231")), "1231");
    EXPECT_EQ(take(SWAPDATE(nullptr)), "");
}

// Every 97th day number across the whole range must survive both a text and a packed long
// conversion back to the same number.
TEST_F(DateExports, TextsRoundTripThroughDayNumbers)
{
    char text[16];
    for (int32_t n = 1; n <= 2994988; n += 97) {
        HostString s = GETDATESTR(n, "DD.MM.YYYY");
        ASSERT_EQ(GETDAYNUMBER(HostStringData(s), "DD.MM.YYYY"), n) << HostStringData(s);
        std::snprintf(text, sizeof text, "%08d", GETDATELONG(n));
        ASSERT_EQ(GETDAYNUMBER(text, "YYYYMMDD"), n);
        HostStringFree(s);
    }
}

// The amount is days × principal × rate / 100 / basis. Flags 0 take the basis from the first
// date's year (365 for 1995, 366 for 1996), flag 2 uses 360, and flag 4 uses 365.
TEST_F(DateExports, Interest)
{
    double principal = 1000, rate = 10;
    struct Row {
        const char *first, *second;
        int16_t flags;
        double amount;
    } rows[] = {
        {"19950101", "19960101", 0, 100},
        {"19950101", "19960101", 2, 365 * 1000 * 10 * 0.01 / 360},
        {"19950101", "19960101", 4, 100},
        {"19960101", "19970101", 0, 100},
        {"19950131", "19950301", 1, 31 * 1000 * 10 * 0.01 / 365},
        {"19960101", "19950101", 0, -365 * 1000 * 10 * 0.01 / 366},  // the basis of the first date
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.first << " " << r.second << " flags " << r.flags);
        EXPECT_NEAR(INTEREST(r.first, r.second, "YYYYMMDD", &principal, &rate, r.flags), r.amount, 1e-12);
    }
    EXPECT_EQ(INTEREST("19950101", "19960101", "YYYYMMDD", &principal, &rate, 0),
              -INTEREST("19960101", "19950101", "YYYYMMDD", &principal, &rate, 4));
    EXPECT_EQ(lastError(), 0);

    // Invalid dates: -1 days, and the error unless 16384 is set.
    EXPECT_NEAR(INTEREST("19951301", "19960101", "YYYYMMDD", &principal, &rate, 16384), -100.0 / 365, 1e-15);
    EXPECT_EQ(lastError(), 0);
    // The first date sets the 366-day basis. The invalid second date makes the count −1, so the
    // amount is −100/366, and error 290 is raised because 16384 is not set.
    EXPECT_NEAR(INTEREST("19960101", "19961301", "YYYYMMDD", &principal, &rate, 0), -100.0 / 366, 1e-15);
    EXPECT_EQ(lastError(), 290);

    // A null principal or rate gives 0 and raises no error.
    EXPECT_EQ(INTEREST("19950101", "19960101", "YYYYMMDD", nullptr, &rate, 0), 0.0);
    EXPECT_EQ(INTEREST("19950101", "19960101", "YYYYMMDD", &principal, nullptr, 0), 0.0);
    EXPECT_EQ(lastError(), 0);
}

}  // namespace
