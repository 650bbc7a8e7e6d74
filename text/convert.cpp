// Number and text conversions.
#include "text/convert.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <locale.h>

namespace koltra {

namespace {

// Entry d is half a unit of the d-th decimal.
constexpr double kRounding[15] = {0.5,   0.05,  5e-3,  5e-4,  5e-5,  5e-6,  5e-7, 5e-8,
                                  5e-9, 5e-10, 5e-11, 5e-12, 5e-13, 5e-14, 5e-15};

// The decimal expansion of a magnitude to 15 decimal places, made in two roundings:
// to 16 significant digits (a half unit rounds up), then that 16-digit decimal half up
// to 15 places. digits holds D without leading zeros (fifteen zeros for 0), point the
// count of D's digits before the decimal point (<= 0 below 1).
struct Expansion {
    char digits[340];
    int count;
    int point;
};

// Rounds the 16 significant digits of m (m > 0, finite) half up, on the exact decimal
// value of m. Returns the digits in sig[16] and the exponent e with m ~ 0.sig x 10^e.
int sixteenDigits(double m, char sig[16])
{
    // 41 correctly rounded significant digits settle the rounding at the 16th digit
    // unless they read exactly half; only then is the exact expansion needed.
    char buf[900];
    auto r = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific, 40);
    const char *e = std::find(buf, r.ptr, 'e');
    // The buffer is not terminated: parse the exponent within the output only.
    int exponent = 0;
    const char *x = e + 1 + (e[1] == '+');
    std::from_chars(x, r.ptr, exponent);
    char all[48] = {};
    int n = 0;
    for (const char *p = buf; p < e; ++p)
        if (*p != '.')
            all[n++] = *p;
    // all[0..15] kept, all[16..40] decide.
    int cmp = all[16] - '5';
    for (int i = 17; cmp == 0 && i < n; ++i)
        cmp = all[i] - '0';
    if (cmp == 0) {
        // Exactly half at 41 digits: look at the whole expansion.
        r = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific, 800);
        e = std::find(buf, r.ptr, 'e');
        // buf is "d.ddd...": digit 17 is at index 17 (after the point).
        cmp = buf[17] - '5';
        for (const char *p = buf + 18; cmp == 0 && p < e; ++p)
            cmp = *p - '0';
    }
    std::memcpy(sig, all, 16);
    int point = exponent + 1;
    if (cmp >= 0) {
        int i = 15;
        while (i >= 0 && sig[i] == '9')
            sig[i--] = '0';
        if (i >= 0) {
            ++sig[i];
        } else {
            sig[0] = '1';
            ++point;
        }
    }
    return point;
}

void expand(double m, Expansion &x)
{
    char sig[16];
    int point = m > 0 ? sixteenDigits(m, sig) : 0;
    if (m > 0 && point >= 1) {
        // Every decimal place of the 16 digits lies within 15 places: no second rounding.
        x.count = point + 15;
        for (int i = 0; i < x.count; ++i)
            x.digits[i] = i < 16 ? sig[i] : '0';
        x.point = point;
        return;
    }
    // Below 1: the digits of sig start at decimal place 1 - point; keep those within 15.
    int keep = m > 0 ? 15 + point : -1;
    bool up = keep >= 0 && sig[keep] >= '5';
    if (keep <= 0) {
        if (keep == 0 && up) {  // rounds to 1e-15
            x.digits[0] = '1';
            x.count = 1;
            x.point = -14;
        } else {
            std::memset(x.digits, '0', 15);
            x.count = 15;
            x.point = 0;
        }
        return;
    }
    std::memcpy(x.digits, sig, static_cast<size_t>(keep));
    x.count = keep;
    x.point = point;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && x.digits[i] == '9')
            x.digits[i--] = '0';
        if (i >= 0) {
            ++x.digits[i];
        } else {
            // Carry into a new leading digit: the point moves right by one.
            x.digits[0] = '1';
            x.count = keep + 1;
            std::memset(x.digits + 1, '0', static_cast<size_t>(keep));
            ++x.point;
        }
    }
}

String fromChars(const char *first, const char *last) { return String::fromBytes(first, static_cast<int>(last - first)); }

}  // namespace

String realToText(double v, int16_t decimals) { return String::fromView(realText(v, decimals).view()); }

NumberText realText(double v, int16_t decimals)
{
    NumberText text;
    auto word = [&](std::string_view w) {
        w.copy(text.bytes, w.size());
        text.length = static_cast<int>(w.size());
        return text;
    };
    if (std::isnan(v))
        return word("NAN");
    if (std::isinf(v))
        return word(v < 0 ? "-INF" : "INF");
    if (decimals >= 0 && decimals <= 14)
        v = v >= 0 ? v + kRounding[decimals] : v - kRounding[decimals];

    Expansion x;
    expand(std::fabs(v), x);
    const bool negative = v < 0;

    char *out = text.bytes;
    int n = 0;
    if (negative)
        out[n++] = '-';
    if (x.point > 0) {
        std::memcpy(out + n, x.digits, static_cast<size_t>(x.point));
        n += x.point;
        int end = x.count;
        while (end > x.point && x.digits[end - 1] == '0')
            --end;
        int fraction = end - x.point;
        if (fraction > 0) {
            if (decimals >= 0 && fraction > decimals)
                fraction = decimals;  // with 0 decimals the point stays, bare
            out[n++] = '.';
            std::memcpy(out + n, x.digits + x.point, static_cast<size_t>(fraction));
            n += fraction;
        }
    } else {
        int k = x.count;
        while (k > 0 && x.digits[k - 1] == '0')
            --k;
        if (decimals >= 0 && -x.point + k > decimals)
            k = x.point + decimals;
        out[n++] = '.';
        std::memset(out + n, '0', static_cast<size_t>(-x.point));
        n += -x.point;
        if (k > 0) {
            std::memcpy(out + n, x.digits, static_cast<size_t>(k));
            n += k;
        }
    }
    text.length = n;
    return text;
}

String intToText(int16_t value) { return longToText(value); }

String longToText(int32_t value) { return String::fromView(longText(value).view()); }

NumberText longText(int32_t value)
{
    NumberText text;
    text.length = static_cast<int>(std::to_chars(text.bytes, text.bytes + sizeof text.bytes, value).ptr - text.bytes);
    return text;
}

String longToHexText(int32_t value, int16_t digits)
{
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<uint32_t>(value), 16);
    int len = static_cast<int>(r.ptr - buf);
    if (digits <= 0)
        return fromChars(buf, r.ptr);
    for (int i = 0; i < len; ++i)
        if (buf[i] >= 'a')
            buf[i] = static_cast<char>(buf[i] - 'a' + 'A');
    int want = digits > 8 ? 8 : digits;
    if (len >= want)
        return fromChars(r.ptr - want, r.ptr);
    String s = String::repeated('0', want);
    if (s.length() == want)
        std::memcpy(s.data() + (want - len), buf, static_cast<size_t>(len));
    return s;
}

String longToZeroPaddedText(int32_t value, int16_t digits)
{
    // Entry 0 is 0, not 1, so that 0 digits always gives plain decimal.
    static constexpr int32_t powers[10] = {0, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    int n = digits < 0 || digits > 9 ? 0 : digits;
    int32_t m = powers[n];
    if (value >= 0 && value < m) {
        String s = longToText(value + m);
        return String::fromRange(s, 1, s.length() - 1);
    }
    return longToText(value);
}

int32_t textToLong(const char *text)
{
    if (!text)
        return 0;
    const char *p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    uint32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10u + static_cast<uint32_t>(*p - '0');
    return static_cast<int32_t>(negative ? 0u - value : value);
}

int16_t textToInt(const char *text) { return static_cast<int16_t>(textToLong(text)); }

double textToReal(const char *text)
{
    if (!text)
        return 0.0;
    const char *p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    // Copy the longest valid prefix with the exponent letter as 'e', so that the C
    // library converts it without its hexadecimal, infinity and locale forms.
    std::string number;
    if (*p == '+' || *p == '-')
        number += *p++;
    size_t mantissaDigits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++mantissaDigits)
        number += *p;
    if (*p == '.') {
        number += *p++;
        for (; *p >= '0' && *p <= '9'; ++p, ++mantissaDigits)
            number += *p;
    }
    if (mantissaDigits == 0)
        return 0.0;
    if (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd') {
        const char *q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (*q >= '0' && *q <= '9') {
            number += 'e';
            number.append(p + 1, q);
            for (; *q >= '0' && *q <= '9'; ++q)
                number += *q;
        }
    }
    // Made once; null if the C library could not make it.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return detail::decimalToReal(std::move(number), cLocale);
}

double detail::decimalToReal(std::string number, locale_t c)
{
    if (c)
        return strtod_l(number.c_str(), nullptr, c);
    // Without the C locale, strtod reads the current one, whose decimal point may not
    // be '.': put that point in its place.
    const char *point = localeconv()->decimal_point;
    if (point && *point && std::strcmp(point, ".") != 0)
        if (const size_t at = number.find('.'); at != std::string::npos)
            number.replace(at, 1, point);
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace koltra
