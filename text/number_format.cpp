// Formatting reals with decimals, width, fill and separators.
#include "text/number_format.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "text/convert.h"
#include "text/search.h"

namespace koltra {

namespace {

char formatChar(std::string_view format, size_t i, char missing) { return i < format.size() ? format[i] : missing; }

}  // namespace

String formatNumber(double value, int16_t decimals, int16_t width, std::string_view format)
{
    // Negative decimals count as 0, so realToText always rounds at a fixed decimal.
    const int16_t d = std::max<int16_t>(decimals, 0);
    const char fill = formatChar(format, 0, ' ');
    const char thousands = formatChar(format, 1, ',');
    const char point = formatChar(format, 2, '.');
    // The sign of the width chooses grouping: positive inserts thousands separators, negative only
    // pads to its magnitude.
    const int w = std::clamp<int>(width, -String::kMaxLength, String::kMaxLength);
    const int fullWidth = std::abs(w);

    String s = realToText(value, d);
    // The integer part ends at the point, or at the end when the decimals vanished.
    const size_t pointAt = s.view().find('.');
    // Includes any minus sign, and is measured before the point is replaced.
    const int integerLength = pointAt == std::string_view::npos ? s.length() : static_cast<int>(pointAt);
    if (d > 0) {
        if (point != '.')
            substText(String::fromBytes(".", 1), String::fromBytes(&point, 1), s, 1);
    } else if (!s.empty() && s.view().back() == '.') {
        s = String::fromRange(s, 0, s.length() - 1);
    }
    // Text already at least as wide as asked gets neither separators nor fill.
    if (fullWidth <= s.length())
        return s;

    std::string text(s.view());
    if (w > 0) {
        const int sign = !text.empty() && text[0] == '-' ? 1 : 0;
        // Positions go right to left, so earlier inserts never shift later ones; "1234567.00" at
        // width 12 gets one at 4, then at 1, giving "1,234,567.00". Inserting stops once the width
        // is reached, and never right after a minus sign.
        for (int p = integerLength - 3; p > sign && static_cast<int>(text.size()) < w; p -= 3)
            text.insert(static_cast<size_t>(p), 1, thousands);
    }
    // Fill goes on the left, right-justifying the number.
    if (static_cast<int>(text.size()) < fullWidth)
        text.insert(0, static_cast<size_t>(fullWidth) - text.size(), fill);
    return String::fromView(text);
}

}  // namespace koltra
