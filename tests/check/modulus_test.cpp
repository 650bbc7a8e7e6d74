// Check characters: published valid numbers, every single-digit change detected,
// separators, remainder 1 of modulus 11, and sums beyond 16 bits.
#include "check/modulus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CheckChar = char (*)(std::string_view);
using Valid = bool (*)(std::string_view);

struct Family {
    const char *name;
    CheckChar checkChar;
    Valid valid;
    std::vector<std::string> validNumbers;
};

const Family families[] = {
    {"modulus 10",
     koltra::modulus10CheckChar,
     koltra::modulus10Valid,
     // Payment card test numbers published by card processors, and the textbook example.
     {"4111111111111111", "5555555555554444", "378282246310005", "6011111111111117", "4012888888881881",
      "79927398713"}},
    {"modulus 11",
     koltra::modulus11CheckChar,
     koltra::modulus11Valid,
     // Bank account numbers checked with weights 2 to 7 from the right, as published in
     // account-number examples, and this library's own examples.
     {"86011117947", "12345678903", "12345674", "140", "6-"}},
};

TEST(CheckDigits, PublishedNumbersAreValid)
{
    for (const Family &f : families)
        for (const std::string &n : f.validNumbers) {
            SCOPED_TRACE(testing::Message() << f.name << ' ' << n);
            EXPECT_TRUE(f.valid(n));
            EXPECT_EQ(f.checkChar(std::string_view(n).substr(0, n.size() - 1)), n.back());
        }
}

TEST(CheckDigits, EverySingleDigitChangeIsDetected)
{
    for (const Family &f : families)
        for (const std::string &n : f.validNumbers)
            for (size_t i = 0; i < n.size(); ++i) {
                if (n[i] < '0' || n[i] > '9')
                    continue;
                for (char d = '0'; d <= '9'; ++d) {
                    if (d == n[i])
                        continue;
                    std::string changed = n;
                    changed[i] = d;
                    SCOPED_TRACE(testing::Message() << f.name << ' ' << changed);
                    EXPECT_FALSE(f.valid(changed));
                }
            }
}

TEST(CheckDigits, CheckCharacters)
{
    const CheckChar m10 = koltra::modulus10CheckChar, m11 = koltra::modulus11CheckChar;
    struct Case {
        CheckChar checkChar;
        std::string_view body;
        char expected;
    } cases[] = {
        {m10, "7992739871", '3'},   {m10, "7992-7398-71", '3'}, {m10, "7992 7398 71", '3'},
        {m10, "", '0'},             {m10, "abc", '0'},          {m10, "0", '0'},
        {m10, "1", '8'},            {m10, "9", '1'},            {m10, "18", '2'},
        {m10, "x7x9x", '4'},
        {m11, "1234567", '4'},  // 2x7 + 3x6 + 4x5 + 5x4 + 6x3 + 7x2 + 2x1 = 106, remainder 7
        {m11, "6", '-'},        // 12, remainder 1: no digit fits
        {m11, "14", '0'},       // 11, remainder 0
        {m11, "", '0'},
        {m11, "1.234.567", '4'},
        {m11, "1000000", '9'},  // position 7 weighs 2 again: remainder 2
        {m11, "100000", '4'},   // position 6 weighs 7
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.checkChar == m10 ? "modulus 10 " : "modulus 11 ") << c.body);
        EXPECT_EQ(c.checkChar(c.body), c.expected);
    }
}

TEST(CheckDigits, Validity)
{
    const Valid m10 = koltra::modulus10Valid, m11 = koltra::modulus11Valid;
    struct Case {
        Valid valid;
        std::string_view text;
        bool expected;
    } cases[] = {
        {m10, "79927398713", true},
        {m10, "79927398710", false},
        {m10, "7992-7398-71-3", true},
        {m10, "79927398713 ", false},  // the last character is the check
        {m10, "0", true},              // a body without digits checks to 0
        {m10, "5", false},
        {m10, "", false},
        {m11, "6-", true},
        {m11, "60", false},
        {m11, "6x", false},
        {m11, "0", true},
        {m11, "", false},
        {m11, "1234567-", false},  // '-' only where remainder 1 asks for it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.valid == m10 ? "modulus 10 " : "modulus 11 ") << c.text);
        EXPECT_EQ(c.valid(c.text), c.expected);
    }
}

TEST(CheckDigits, SumsBeyondSixteenBitsStayExact)
{
    // Every 9 adds 9 to the Luhn sum (doubled: 18, digit sum 9): 4000 nines sum to 36000.
    EXPECT_EQ(koltra::modulus10CheckChar(std::string(4000, '9')), '0');
    EXPECT_EQ(koltra::modulus10CheckChar(std::string(4001, '9')), '1');  // 36009
    // Six nines weigh 9 x (2+...+7) = 243; 1200 nines sum to 48600 = 11 x 4418 + 2.
    EXPECT_EQ(koltra::modulus11CheckChar(std::string(1200, '9')), '9');
    // The longest String of nines: 32767 x 9 = 294903, remainder 3.
    EXPECT_EQ(koltra::modulus10CheckChar(std::string(32767, '9')), '7');
}

}  // namespace
