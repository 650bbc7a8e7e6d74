// Date texts: reading one in a layout, writing a day number in one, counting the days
// between two, and the YYMMDD/DDMMYY swap.
#include <algorithm>
#include <charconv>
#include <utility>

#include "date/calendar.h"
#include "text/convert.h"
#include "text/rearrange.h"

namespace koltra {

namespace {

// textToInt of `count` characters of `text` from `offset` (digits stop at the field's
// end, not at the next field's digits).
int16_t fieldValue(const char *text, int offset, int count)
{
    // Zero-filled and one byte longer than the widest field (the four year digits), so textToInt
    // meets a terminator right after `count` characters.
    char field[5] = {};
    for (int i = 0; i < count; ++i)
        field[i] = text[offset + i];
    return textToInt(field);
}

bool isValid(const DateFields &date)
{
    // The year, and the day against its month's length, are left to the day-number arithmetic.
    return date.day >= 1 && date.day <= 31 && date.month >= 1 && date.month <= 12;
}

}  // namespace

UpperLayout::UpperLayout(std::string_view layout) : view_(layout)
{
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    if (std::none_of(layout.begin(), layout.end(), lower))
        return;
    char *upper = inline_;
    // Only an over-long layout is copied; if the String came back shorter, the heap refused it and
    // the view is left empty.
    if (layout.size() > kInline) {
        upper_ = String::fromView(layout);
        upper = upper_.data();
        if (static_cast<size_t>(upper_.length()) != layout.size()) {
            view_ = {};
            return;
        }
    }
    for (size_t i = 0; i < layout.size(); ++i) {
        const char c = layout[i];
        upper[i] = lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
    }
    view_ = std::string_view(upper, layout.size());
}

DateFields readDateText(std::string_view date, std::string_view layout)
{
    char canonical[8];
    rearrangeInto(date, layout, kCanonicalLayout, canonical);
    // For "31.12.1995" in "DD.MM.YYYY" the canonical bytes are "19951231", which give 1995, 12 and
    // 31.
    return DateFields{fieldValue(canonical, 0, 4), fieldValue(canonical, 4, 2), fieldValue(canonical, 6, 2)};
}

void dateTextInto(int32_t n, std::string_view layout, char *out)
{
    char digits[12];
    // dateAsLong gives eight digits for every n: invalid numbers give 18000101 and years stop at
    // 9999.
    auto end = std::to_chars(digits, digits + sizeof digits, dateAsLong(n)).ptr;
    rearrangeInto(std::string_view(digits, static_cast<size_t>(end - digits)), kCanonicalLayout, layout, out);
}

String dateText(int32_t n, std::string_view layout)
{
    String text = String::withLength(static_cast<int>(layout.size()));
    // A refused String has a shorter length and is returned without being written.
    if (text.length() == static_cast<int>(layout.size()))
        dateTextInto(n, layout, text.data());
    return text;
}

DayCount countDays(std::string_view first, std::string_view second, std::string_view layout, int16_t flags)
{
    DateFields a = readDateText(first, layout), b = readDateText(second, layout);
    if (!isValid(a) || !isValid(b))
        return DayCount{};
    if (flags & kDayCount30360) {
        // Days above 30 count as 30: 31 January to 1 March 1995 gives 2 x 30 + (1 - 30) = 31,
        // where actual days give 29.
        int32_t d1 = a.day > 30 ? 30 : a.day, d2 = b.day > 30 ? 30 : b.day;
        return DayCount{(b.year - a.year) * 360 + (b.month - a.month) * 30 + (d2 - d1), true};
    }
    return DayCount{dateToDayNumber(b.year, b.month, b.day) - dateToDayNumber(a.year, a.month, a.day), true};
}

String swapDate(const String &text)
{
    String swapped = text.copy();
    // The length comparison also catches a copy the heap refused; "951231" becomes "311295".
    if (swapped.length() >= 6 && swapped.length() == text.length()) {
        char *c = swapped.data();
        std::swap(c[0], c[4]);
        std::swap(c[1], c[5]);
    }
    return swapped;
}

}  // namespace koltra
