// Modulus-10 (Luhn) and modulus-11 check characters.
#include "check/modulus.h"

#include <cstdint>

namespace koltra {

namespace {

// Only these ten characters count as digits; the checks skip any other byte, including other digit
// characters.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

template <class CheckChar>
bool valid(std::string_view text, CheckChar checkChar)
{
    // The empty test comes first because back() needs a last character.
    return !text.empty() && checkChar(text.substr(0, text.size() - 1)) == text.back();
}

}  // namespace

char modulus10CheckChar(std::string_view body)
{
    int32_t sum = 0;
    int position = 0;
    for (auto it = body.rbegin(); it != body.rend(); ++it) {
        if (!isDigit(*it))
            continue;
        int value = *it - '0';
        // The position counts digits only, so in "7992739871" the final 1 is position 1 and
        // doubles to 2; the sum comes to 67 and the check character is '0' + 10 - 7 = '3'.
        if (++position % 2 == 1) {
            value *= 2;
            if (value > 9)
                value -= 9;  // the digit sum of the double
        }
        sum += value;
    }
    const int r = sum % 10;
    // A remainder of 0 gives '0', because '0' + 10 would be ':'.
    return r == 0 ? '0' : static_cast<char>('0' + 10 - r);
}

char modulus11CheckChar(std::string_view body)
{
    int32_t sum = 0;
    int weight = 2;
    for (auto it = body.rbegin(); it != body.rend(); ++it) {
        if (!isDigit(*it))
            continue;
        sum += weight * (*it - '0');
        // After weight 7 the cycle starts again at 2.
        weight = weight == 7 ? 2 : weight + 1;
    }
    const int r = sum % 11;
    // For example, the body "1" gives a sum of 2 and the check character '9', while a remainder of
    // 1 gives '-'.
    return r == 0 ? '0' : r == 1 ? '-' : static_cast<char>('0' + 11 - r);
}

bool modulus10Valid(std::string_view text) { return valid(text, modulus10CheckChar); }

bool modulus11Valid(std::string_view text) { return valid(text, modulus11CheckChar); }

}  // namespace koltra
