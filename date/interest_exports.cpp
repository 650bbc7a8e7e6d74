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
    // Invalid dates raise their error in the day count, which then reports -1 days;
    // the amount for -1 days follows, as programs have always received it.
    int32_t days = GETNUMDAYS(first, second, layout, flags);
    return frame::guarded([&] {
        return simpleInterest(days, *principal, *rate,
                              yearBasisPerDay(frame::textArg(first), UpperLayout(frame::textArg(layout)).view(), flags));
    });
}

}  // extern "C"
