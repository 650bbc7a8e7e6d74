// Simple interest over the days between two date texts.
//
// The amount is days x rate x principal x 0.01, formed in 80-bit extended precision
// (long double on x86-64) and stored as a 64-bit real, then multiplied by the stored
// 64-bit reciprocal of the year basis - multiplied, not divided, so that results agree
// to the last bit with the amounts programs have stored.
//
// Error style: no errors inside; invalid dates are the caller's business (the export
// goes on with days = -1, as the day count reports them).
#ifndef KOLTRA_DATE_INTEREST_H
#define KOLTRA_DATE_INTEREST_H

#include <cstdint>
#include <string_view>

#include "host/string.h"

namespace koltra {

// Flags read here; the day-count flags (30/360, no error) pass through the same word.
enum InterestFlags : int16_t {
    kInterestBasis360 = 2,
    kInterestBasis365 = 4,  // only when kInterestBasis360 is not set
};

inline constexpr double kPercent = 0.01;
inline constexpr double kPerDay360 = 1.0 / 360;
inline constexpr double kPerDay365 = 1.0 / 365;
inline constexpr double kPerDay366 = 1.0 / 366;

// The amount for `days` days at `rate` percent a year on `principal`, the year basis
// given as its reciprocal.
double simpleInterest(int32_t days, double principal, double rate, double perDay);

// The reciprocal of the year basis: 1/360 for kInterestBasis360, else 1/365 for
// kInterestBasis365, else 1/366 when the first date's year is a leap year and 1/365
// otherwise. The year is the first date's year digits padded to four ("YY" reads as
// 0 to 99). `layout` is upper-cased.
double yearBasisPerDay(std::string_view first, std::string_view layout, int16_t flags);

}  // namespace koltra

#endif
