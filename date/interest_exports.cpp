// The interest export.
#include "date/calendar.h"
#include "date/interest.h"
#include "host/frame.h"
#include "koltra.h"

using namespace koltra;

extern "C" {

double INTEREST(const char *first, const char *second, const char *layout, const double *principal,
                const double *rate, int16_t flags)
{
    if (!principal || !rate)
        return 0.0;
    return frame::withTexts({first, second, layout}, [&] {
        const UpperLayout upper(frame::textArg(layout));
        // Invalid dates raise their error as the day count does, which then reports -1
        // days; the amount for -1 days follows, as programs have always received it.
        const DayCount count = countDays(frame::textArg(first), frame::textArg(second), upper.view(), flags);
        if (!count.valid && !(flags & kDayCountNoError) && !frame::refused())
            frame::raise(frame::kErrorInvalidDate);
        return simpleInterest(count.days, *principal, *rate,
                              yearBasisPerDay(frame::textArg(first), upper.view(), flags));
    });
}

}  // extern "C"
