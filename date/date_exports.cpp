// Exports of the calendar: day numbers of date texts, day counts, dates of day numbers.
#include "date/calendar.h"
#include "host/frame.h"
#include "koltra.h"

using namespace koltra;

namespace {

// Writes only through a non-null pointer, so GETDATEINFO callers may pass null for any field they
// do not want.
template <class T>
void store(T *target, T value)
{
    if (target)
        *target = value;
}

}  // namespace

extern "C" {

int32_t GETDAYNUMBER(const char *date, const char *layout)
{
    return frame::withTexts({date, layout}, [&] {
        // The UpperLayout temporary lives to the end of this full expression, so its view stays
        // valid while readDateText reads it; the fields go unchecked into the arithmetic.
        DateFields fields = readDateText(frame::textArg(date), UpperLayout(frame::textArg(layout)).view());
        return dateToDayNumber(fields.year, fields.month, fields.day);
    });
}

int32_t GETNUMDAYS(const char *first, const char *second, const char *layout, int16_t flags)
{
    return frame::withTexts({first, second, layout}, [&] {
        DayCount count = countDays(frame::textArg(first), frame::textArg(second), UpperLayout(frame::textArg(layout)).view(), flags);
        // A refused layout buffer, not the dates, would have made them invalid.
        if (!count.valid && !(flags & kDayCountNoError) && !frame::refused())
            frame::raise(frame::kErrorInvalidDate);
        // For invalid dates this is the DayCount default of -1.
        return count.days;
    });
}

int16_t GETDATEINFO(int32_t dayNumber, int16_t *year, int16_t *month, int16_t *day, int16_t *reserved,
                    int16_t *dayOfYear)
{
    return frame::guarded([&]() -> int16_t {
        CalendarDate date = dayNumberToDate(dayNumber);
        store(year, date.year);
        store(month, date.month);
        store(day, date.day);
        store(dayOfYear, date.dayOfYear);
        // A day number outside 1 to kLastDayNumber still fills the fields with 1 January 1800 and
        // day of the year 0; only this case writes the reserved field, and its 0 result differs
        // from every real day of the month.
        if (!date.valid) {
            // The explicit int16_t stops the literal 0 from deducing T as int against the int16_t
            // pointer.
            store<int16_t>(reserved, 0);
            return 0;
        }
        return date.day;
    });
}

int32_t GETDATELONG(int32_t dayNumber)
{
    return frame::guarded([&] { return dateAsLong(dayNumber); });
}

HostString GETDATESTR(int32_t dayNumber, const char *layout)
{
    return frame::withTexts({layout}, [&] {
        UpperLayout upper(frame::textArg(layout));
        // Layouts are short: the text goes straight from the stack to the host.
        char text[64];
        // A layout of exactly 64 bytes still fits, since dateTextInto writes layout.size() bytes
        // and no terminator.
        if (upper.view().size() > sizeof text)
            return frame::newHostString(dateText(dayNumber, upper.view()));
        dateTextInto(dayNumber, upper.view(), text);
        return frame::newHostString(std::string_view(text, upper.view().size()));
    });
}

HostString SWAPDATE(const char *text)
{
    return frame::withTexts({text}, [&] { return frame::newHostString(swapDate(String::fromText(text))); });
}

}  // extern "C"
