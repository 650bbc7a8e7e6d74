// Day numbers and date texts.
//
// A day number counts days in the proleptic Gregorian calendar with 1 January 1800 as
// day 1 (31 December 1799 is day 0, earlier dates are negative). Date texts come in any
// layout, a text in which runs of the letters Y, M and D mark the year, month and day
// digits ("DD.MM.YYYY"); every other character below code 64 is a fixed separator. A
// date text is read by rearranging it into "YYYYMMDD" and taking the digits by
// position, so it must follow its layout character for character.
//
// Error style: no errors inside. Unusual fields give the arithmetic result (day 0 is
// the last day of the previous month, month 13 January of the next year); day numbers
// outside the calendar's range give the answer for 1 January 1800 with `valid` false.
#ifndef KOLTRA_DATE_CALENDAR_H
#define KOLTRA_DATE_CALENDAR_H

#include <cstdint>
#include <string_view>

#include "host/string.h"

namespace koltra {

struct DateFields {
    int16_t year = 0;
    int16_t month = 0;
    int16_t day = 0;
};

struct CalendarDate {
    int16_t year = 1800;
    int16_t month = 1;
    int16_t day = 1;
    int16_t dayOfYear = 0;  // 1 = 1 January; 0 when not valid
    bool valid = false;
};

// The canonical layout of a date text and the year-only layout.
inline constexpr const char *kCanonicalLayout = "YYYYMMDD";
inline constexpr const char *kYearLayout = "YYYY";

// The last day number the calendar answers: 31 December 9999. Beyond it the year no
// longer fits the four year digits of the canonical layout.
inline constexpr int32_t kLastDayNumber = 2994988;

bool isLeapYear(int32_t year);

// A layout with a to z upper-cased (so "dd.mm.yyyy" reads as "DD.MM.YYYY"). It borrows
// the caller's text when that has no lower-case letter, so keep the text alive. Layouts
// of ordinary length are upper-cased in place of their own, without the heap; a longer
// one takes a String, which the heap may refuse (the view is then empty, and the
// refusal is counted for the export frame).
class UpperLayout {
public:
    explicit UpperLayout(std::string_view layout);
    UpperLayout(const UpperLayout &) = delete;
    UpperLayout &operator=(const UpperLayout &) = delete;
    std::string_view view() const { return view_; }

private:
    static constexpr size_t kInline = 64;
    char inline_[kInline];
    String upper_;
    std::string_view view_;
};

// Year, month and day of a date text in an upper-cased layout. A layout without one of
// the letters reads that field as 0; a run shorter than its canonical run is padded
// with "0" on the left, so a two-digit year reads as 0 to 99.
DateFields readDateText(std::string_view date, std::string_view layout);

// The day number of a year, month and day, none of them validated. Divisions floor,
// so January and February of the year 0 and earlier follow the same rule.
int32_t dateToDayNumber(int16_t year, int16_t month, int16_t day);

// The date of day number n, walking centuries, four-year blocks, years and months.
// n <= 0 and n > kLastDayNumber are not valid: 1 January 1800, day of the year 0.
// Rewrites the February entry of the process-wide month-length table, so it is not
// reentrant.
CalendarDate dayNumberToDate(int32_t n);

// year * 10000 + month * 100 + day of day number n (18000101 when not valid).
int32_t dateAsLong(int32_t n);

// Day number n as a text in an upper-cased layout: runs shorter than the canonical ones
// keep the rightmost digits, longer ones are padded with "0".
String dateText(int32_t n, std::string_view layout);
// The same into `out`, which receives exactly layout.size() bytes.
void dateTextInto(int32_t n, std::string_view layout, char *out);

// Flags of countDays.
enum DayCountFlags : int16_t {
    kDayCount30360 = 1,          // the European 30/360 rule instead of actual days
    kDayCountNoError = 16384,    // read by the export: no runtime error for invalid dates
};

struct DayCount {
    int32_t days = -1;  // second date minus first date; -1 when not valid
    bool valid = false;
};

// Days from the first date text to the second, both in one upper-cased layout. Valid
// when each day lies in 1..31 and each month in 1..12; the year and the day against
// its month's length are not checked (31 February counts as 3 March).
DayCount countDays(std::string_view first, std::string_view second, std::string_view layout, int16_t flags);

// YYMMDD to DDMMYY and back: characters 1 and 5, 2 and 6 exchanged; a text of fewer
// than 6 characters comes back unchanged.
String swapDate(const String &text);

}  // namespace koltra

#endif
