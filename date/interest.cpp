// Simple interest: the amount in extended precision and the year basis.
#include "date/interest.h"

#include <limits>

#include "date/calendar.h"
#include "text/convert.h"
#include "text/rearrange.h"

namespace koltra {

// The amounts programs have stored were formed in the x87 extended format: a 64-bit
// significand and a 15-bit exponent. Where long double is another format (or just
// double), every amount would come out different, so such a build must not succeed.
static_assert(std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384,
              "simpleInterest needs long double to be the x87 80-bit extended format");

double simpleInterest(int32_t days, double principal, double rate, double perDay)
{
    // Each step rounds to the 64-bit significand of the extended format; only the
    // finished product is rounded to a 64-bit real.
    long double product = static_cast<long double>(days);
    product *= rate;
    product *= principal;
    product *= kPercent;
    const double amount = static_cast<double>(product);
    return amount * perDay;
}

double yearBasisPerDay(std::string_view first, std::string_view layout, int16_t flags)
{
    if (flags & kInterestBasis360)
        return kPerDay360;
    if (flags & kInterestBasis365)
        return kPerDay365;
    // The year digits on the stack: a year read from a refused buffer would pick the
    // wrong basis.
    char year[5] = {};
    rearrangeInto(first, layout, kYearLayout, year);
    return isLeapYear(textToInt(year)) ? kPerDay366 : kPerDay365;
}

}  // namespace koltra
