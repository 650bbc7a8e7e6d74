// The calendar's internal operations: day numbers against an independent calendar
// (std::chrono's civil dates), date texts in layouts, day counts and the date swap.
#include <gtest/gtest.h>

#include <chrono>

#include "date/calendar.h"

using namespace koltra;
using namespace std::chrono;

namespace {

// Lets the rows keep plain C strings while the calendar functions take string views.
std::string_view str(const char *s) { return s; }

// Day 0 is 31 December 1799.
int32_t chronoDayNumber(int y, unsigned m, unsigned d)
{
    // Subtracting the civil day of 31 December 1799 makes 1 January 1800 day 1. The std::chrono
    // calendar is proleptic Gregorian and handles years at or below 0, so it is an independent
    // reference for any year.
    return static_cast<int32_t>((sys_days{year{y} / month{m} / day{d}} - sys_days{year{1799} / December / 31}).count());
}

// Walks every day from 1 January 1800 to 31 December 9999 and counts up `expected` in step, so no
// reference formula is needed. Each day is checked in both directions, including its day of the
// year.
TEST(DayNumber, EveryDateFrom1800To9999BothWays)
{
    const sys_days epoch{year{1799} / December / 31};
    const sys_days last{year{9999} / December / 31};
    int32_t expected = 1;
    for (sys_days t = epoch + days{1}; t <= last; t += days{1}, ++expected) {
        const year_month_day ymd{t};
        const auto y = static_cast<int16_t>(static_cast<int>(ymd.year()));
        const auto m = static_cast<int16_t>(static_cast<unsigned>(ymd.month()));
        const auto d = static_cast<int16_t>(static_cast<unsigned>(ymd.day()));
        ASSERT_EQ(dateToDayNumber(y, m, d), expected) << y << "-" << m << "-" << d;
        const CalendarDate back = dayNumberToDate(expected);
        ASSERT_TRUE(back.valid);
        ASSERT_EQ(back.year, y) << expected;
        ASSERT_EQ(back.month, m) << expected;
        ASSERT_EQ(back.day, d) << expected;
        // Days since 1 January of the same year, plus one: 1 January is 1 and 31 December 1995 is
        // 365.
        const int32_t dayOfYear = static_cast<int32_t>((t - sys_days{ymd.year() / January / 1}).count()) + 1;
        ASSERT_EQ(back.dayOfYear, dayOfYear) << expected;
    }
    // The loop leaves `expected` one past the last day checked, so `expected - 1` is the number of
    // 31 December 9999.
    EXPECT_EQ(expected - 1, kLastDayNumber);
}

// Floor division keeps the formula right before 1800, through the year 0 and below.
TEST(DayNumber, EarlyAndNegativeYearsMatchTheProlepticCalendar)
{
    // Days 1, 15 and 28 exist in every month, so the reference can build each date, whatever the
    // year.
    for (int y = -1200; y <= 1800; ++y)
        for (unsigned m = 1; m <= 12; ++m)
            for (unsigned d : {1u, 15u, 28u}) {
                ASSERT_EQ(dateToDayNumber(static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d)),
                          chronoDayNumber(y, m, d))
                    << y << "-" << m << "-" << d;
            }
    EXPECT_EQ(dateToDayNumber(0, 1, 1), chronoDayNumber(0, 1, 1));
    EXPECT_EQ(dateToDayNumber(0, 2, 29), chronoDayNumber(0, 2, 29));  // the year 0 is a leap year
    EXPECT_EQ(dateToDayNumber(1799, 12, 31), 0);
    // Year 95 is taken literally, not as 1995: its 31 December lies 622373 days before day 0.
    EXPECT_EQ(dateToDayNumber(95, 12, 31), -622373);
}

// Months and days outside their ranges are not rejected; they roll over. Day 0 is the last day of
// the previous month, and month 13 is January of the next year. 31 February becomes 3 March in
// 1995 (28 + 3) but 2 March in the leap year 1996.
TEST(DayNumber, FieldsAreNotValidated)
{
    struct Row {
        int16_t y, m, d;
        int16_t sameY, sameM, sameD;
    } rows[] = {
        {1995, 2, 31, 1995, 3, 3},   {1996, 2, 31, 1996, 3, 2},   {1995, 12, 0, 1995, 11, 30},
        {1995, 1, 32, 1995, 2, 1},   {1995, 13, 1, 1996, 1, 1},   {1995, 14, 1, 1996, 2, 1},
        {1995, 0, 1, 1994, 12, 1},   {2000, 3, 0, 2000, 2, 29},   {1900, 3, 0, 1900, 2, 28},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.y << "-" << r.m << "-" << r.d);
        EXPECT_EQ(dateToDayNumber(r.y, r.m, r.d), dateToDayNumber(r.sameY, r.sameM, r.sameD));
    }
}

// Any number outside 1..kLastDayNumber gives `valid` false and 1 January 1800 with day of year 0.
// dateAsLong packs the date as year, month and day digits, so 71587 gives 19951231 and an
// out-of-range number gives 18000101.
TEST(DayNumber, OutOfRangeAnswersTheFirstDay)
{
    for (int32_t n : {0, -5, INT32_MIN, kLastDayNumber + 1, INT32_MAX}) {
        SCOPED_TRACE(n);
        CalendarDate date = dayNumberToDate(n);
        EXPECT_FALSE(date.valid);
        EXPECT_EQ(date.year, 1800);
        EXPECT_EQ(date.month, 1);
        EXPECT_EQ(date.day, 1);
        EXPECT_EQ(date.dayOfYear, 0);
        EXPECT_EQ(dateAsLong(n), 18000101);
    }
    EXPECT_EQ(dateAsLong(kLastDayNumber), 99991231);
    EXPECT_EQ(dateAsLong(71587), 19951231);
}

TEST(DayNumber, LeapYearLengths)
{
    // A year's length is the difference between the day numbers of consecutive 1 Januaries. The
    // century years 1800, 1900 and 2100 are common years, while 2000 and 2400 are leap years.
    for (auto [y, length] : {std::pair{1800, 365}, {1900, 365}, {2100, 365}, {2000, 366}, {2400, 366}, {1996, 366}}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(dateToDayNumber(static_cast<int16_t>(y + 1), 1, 1) - dateToDayNumber(static_cast<int16_t>(y), 1, 1),
                  length);
        EXPECT_EQ(isLeapYear(y), length == 366);
    }
}

// Fields are read at the positions of their letters in the layout, not by matching separators. In
// "1.2.1995" the MM positions hold ".1", which gives month 0, and the YYYY positions hold only
// "95". A field missing from the layout reads as 0.
TEST(DateText, ReadInLayouts)
{
    struct Row {
        const char *date, *layout;
        int16_t y, m, d;
    } rows[] = {
        {"18000101", "YYYYMMDD", 1800, 1, 1},
        {"31.12.1995", "DD.MM.YYYY", 1995, 12, 31},
        {"951231", "YYMMDD", 95, 12, 31},
        {"12/31/1995", "MM/DD/YYYY", 1995, 12, 31},
        {"1995-12", "YYYY-MM", 1995, 12, 0},       // no D: day 0
        {"3112", "DDMM", 0, 12, 31},               // no Y: year 0
        {"31.12.19", "DD.MM.YYYY", 19, 12, 31},    // short text: the missing part reads as spaces
        {"31.12.19955", "DD.MM.YYYY", 1995, 12, 31},  // characters past the layout are not read
        {"1.2.1995", "DD.MM.YYYY", 95, 0, 1},      // not character for character: read by position
        {" 1. 2.1995", "DD.MM.YYYY", 1995, 2, 1},  // a leading space is skipped
        {"", "DD.MM.YYYY", 0, 0, 0},
        {"31.12.1995", "", 0, 0, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.date) + " / " + r.layout);
        DateFields f = readDateText(str(r.date), str(r.layout));
        EXPECT_EQ(f.year, r.y);
        EXPECT_EQ(f.month, r.m);
        EXPECT_EQ(f.day, r.d);
    }
}

// Only ASCII letters are upper-cased; a byte above 127 passes through unchanged.
TEST(DateText, UpperLayoutChangesOnlyLetters)
{
    EXPECT_EQ(UpperLayout(str("dd.mm.yyyy")).view(), "DD.MM.YYYY");
    EXPECT_EQ(UpperLayout(str("Yy-mM d\xE4")).view(), "YY-MM D\xE4");
}

// Each field is written zero-padded to the length of its run of letters. YY keeps the last two
// digits (95), and six Y letters give 001995. Out-of-range numbers write 1 January 1800.
TEST(DateText, WriteInLayouts)
{
    struct Row {
        int32_t n;
        const char *layout, *text;
    } rows[] = {
        {71587, "DD.MM.YY", "31.12.95"},    {71587, "YYYY-MM-DD", "1995-12-31"},
        {71587, "YYYYMMDD", "19951231"},    {71587, "DDMMYYYYYY", "3112001995"},
        {71587, "MM/YYYY", "12/1995"},      {1, "DD.MM.YYYY", "01.01.1800"},
        {0, "DD.MM.YYYY", "01.01.1800"},    {kLastDayNumber, "YYYY-MM-DD", "9999-12-31"},
        {kLastDayNumber + 1, "YYYY-MM-DD", "1800-01-01"},
        {71587, "", ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.n << " " << r.layout);
        EXPECT_EQ(dateText(r.n, str(r.layout)).view(), r.text);
    }
}

// Flags 0 count actual days. Flag 1 counts 30/360, where 31 January to 1 March is 30·2 + (1 − 30)
// = 31. From 28 February to 31 March the 31 becomes 30 while the 28 stays, giving 30 + 2 = 32. An
// invalid month or day gives −1 and `valid` false, with or without 16384.
TEST(DayCount, ActualAnd30360)
{
    struct Row {
        const char *first, *second;
        int16_t flags;
        int32_t days;
        bool valid;
    } rows[] = {
        {"19950131", "19950301", 0, 29, true},
        {"19950131", "19950301", 1, 31, true},
        {"19950301", "19950131", 0, -29, true},
        {"19950301", "19950131", 1, -31, true},
        {"19950101", "19960101", 0, 365, true},
        {"20000101", "20010101", 0, 366, true},
        {"19950131", "19950231", 0, 31, true},    // 31 February counts as 3 March
        {"19950228", "19950331", 1, 32, true},    // 30/360: 31 is capped, 28 is not
        {"19951301", "19950101", 0, -1, false},
        {"19950100", "19950101", 0, -1, false},
        {"19950101", "19950132", 1, -1, false},
        {"19950101", "19950001", 16384, -1, false},
        {"00000101", "00000102", 0, 1, true},     // the year is not validated
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.first << " " << r.second << " flags " << r.flags);
        DayCount c = countDays(str(r.first), str(r.second), str("YYYYMMDD"), r.flags);
        EXPECT_EQ(c.days, r.days);
        EXPECT_EQ(c.valid, r.valid);
    }
}

// Exchanges the first and third two-character pairs and keeps the rest, so 12345678 becomes
// 56341278. Texts shorter than six characters come back unchanged.
TEST(DateSwap, SixCharactersOrMore)
{
    struct Row {
        const char *text, *swapped;
    } rows[] = {{"951231", "311295"}, {"311295", "951231"}, {"1231", "1231"}, {"", ""}, {"12345678", "56341278"}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(swapDate(String::fromText(r.text)).view(), r.swapped);
    }
}

}  // namespace
