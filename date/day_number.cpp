// Day-number arithmetic: dates to day numbers and back, and the month-length table.
//
// Day 1 is 1 January 1800. The forward formula counts the year from March, so that the
// leap day falls at its end and the months from March on follow the pattern of 153
// days in five months; the backward walk goes by centuries, four-year blocks, years
// and months.
#include "date/calendar.h"

namespace koltra {

namespace {

// The process-wide month lengths; February is set for the year before every walk.
int16_t monthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int32_t floorDiv(int32_t a, int32_t b)
{
    int32_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int32_t marchCountedDays(int32_t year, int32_t month, int32_t day)
{
    if (month < 3) {
        month += 12;
        year -= 1;
    }
    int32_t n = floorDiv(153 * month + 3, 5) + floorDiv(1461 * year, 4) + day;
    return n - floorDiv(year, 100) + floorDiv(year, 400);
}

// Steps 1 to 3 for 31 December 1799.
constexpr int32_t kDayZero = 657469;

}  // namespace

bool isLeapYear(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int32_t dateToDayNumber(int16_t year, int16_t month, int16_t day)
{
    return marchCountedDays(year, month, day) - kDayZero;
}

CalendarDate dayNumberToDate(int32_t n)
{
    CalendarDate date;
    if (n <= 0 || n > kLastDayNumber)
        return date;
    int32_t year = 1800;
    // Whole 400-year cycles first: any four centuries in a row hold one that starts
    // with a year divisible by 400, so each cycle is 146097 days, and skipping them
    // gives what walking their centuries one by one would.
    const int32_t cycles = (n - 1) / 146097;
    n -= cycles * 146097;
    year += 400 * cycles;
    for (;;) {
        int32_t century = year % 400 == 0 ? 36525 : 36524;
        if (n <= century)
            break;
        n -= century;
        year += 100;
    }
    // The first block of a century lacks its leap day unless the century starts with a
    // year divisible by 400; every later block has 1461 days.
    const int32_t firstBlock = year % 400 == 0 ? 1461 : 1460;
    if (n > firstBlock) {
        n -= firstBlock;
        year += 4;
        const int32_t blocks = (n - 1) / 1461;
        n -= blocks * 1461;
        year += 4 * blocks;
    }
    for (;;) {
        int32_t length = isLeapYear(year) ? 366 : 365;
        if (n <= length)
            break;
        n -= length;
        ++year;
    }
    date.dayOfYear = static_cast<int16_t>(n);
    monthLengths[1] = isLeapYear(year) ? 29 : 28;
    int month = 0;
    while (n > monthLengths[month]) {
        n -= monthLengths[month];
        ++month;
    }
    date.year = static_cast<int16_t>(year);
    date.month = static_cast<int16_t>(month + 1);
    date.day = static_cast<int16_t>(n);
    date.valid = true;
    return date;
}

int32_t dateAsLong(int32_t n)
{
    CalendarDate date = dayNumberToDate(n);
    return date.year * 10000 + date.month * 100 + date.day;
}

}  // namespace koltra
