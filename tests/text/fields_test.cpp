// Fields of delimited text: separator codes, runs at both ends, quoted fields, joining
// runs of fields and the bounds of a joined result.
#include "text/fields.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using koltra::String;

namespace {

struct FieldCase {
    const char *text;
    int field;
    int16_t separator;
    int16_t length;         // as locateField reports it: -1 missing
    std::string expected;   // as pickField gives it
};

TEST(LocateField, SeparatorCodesAndMissingFields)
{
    const FieldCase cases[] = {
        {"a,b,,d", 1, 44, 1, "a"},
        {"a,b,,d", 3, 44, 0, ""},
        {"a,b,,d", 4, 44, 1, "d"},   // the field at the very end
        {"a,b,,d", 5, 44, -1, ""},
        {"a,b,,d", 4, 300, 1, "d"},  // only the low byte names the character
        {",a,,", 1, 44, 0, ""},      // separators at both ends open empty fields
        {",a,,", 2, 44, 1, "a"},
        {",a,,", 4, 44, 0, ""},
        {",a,,", 5, 44, -1, ""},
        {"  a  b ", 1, -32, 1, "a"},  // a leading run opens no field
        {"  a  b ", 2, -32, 1, "b"},
        {"  a  b ", 3, -32, 0, ""},   // a trailing run opens one empty field
        {"  a  b ", 4, -32, -1, ""},
        {"A B C", 1, -32, 1, "A"},
        {"a,,b,,", 2, -44, 1, "b"},
        {"a,,b,,", 3, -44, 0, ""},
        {"a,,b,,", 4, -44, -1, ""},
        {",,,", 1, -44, 0, ""},
        {",,,", 2, -44, -1, ""},
        {"a,b", 1, 0, 3, "a,b"},      // character 0 never occurs: one field
        {"a,b", 2, 0, -1, ""},
        {"a,b", 1, -32768, 3, "a,b"},
        {"", 1, 44, 0, ""},
        {"", 2, 44, -1, ""},
        {"a,b", -3, 44, 0, ""},       // below 1: an empty field, not a missing one
    };
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" field " << c.field << " code " << c.separator);
        int16_t length = 99;
        const char *p = koltra::locateField(c.text, c.field, c.separator, &length);
        EXPECT_EQ(length, c.length);
        if (length > 0) {
            EXPECT_EQ(std::string(p, length), c.expected);
        }
        EXPECT_EQ(koltra::pickField(c.text, c.field, c.separator).view(), c.expected);
    }
}

TEST(LocateField, NullTextReadsAsEmptyAndFieldZeroAsNull)
{
    int16_t length = 99;
    EXPECT_EQ(koltra::locateField("a,b", 0, 44, &length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_NE(koltra::locateField(nullptr, 1, 44, &length), nullptr);
    EXPECT_EQ(length, 0);
    koltra::locateField(nullptr, 2, 44, &length);
    EXPECT_EQ(length, -1);
    EXPECT_TRUE(koltra::pickFields(nullptr, 1, 0, 44).empty());
}

TEST(PickQuotedField, QuotesProtectSeparatorsOnlyRightAfterOne)
{
    const FieldCase cases[] = {
        {"a,\"b,c\",d", 1, 44, 0, "a"},
        {"a,\"b,c\",d", 2, 44, 0, "b,c"},
        {"a,\"b,c\",d", 3, 44, 0, "d"},
        {"a,\"b,c\"", 2, 44, 0, "b,c"},             // quoted field at the very end
        {"a,\"x\"\"y\"", 2, 44, 0, "x\"y"},         // a doubled quote becomes one
        {"a,\"\",b", 2, 44, 0, ""},
        {"a,\"\",b", 3, 44, 0, "b"},
        {"a, \"b,c\",d", 2, 44, 0, " \"b"},         // a space before the quote: no quoting
        {"a, \"b,c\",d", 3, 44, 0, "c\""},
        {"a, \"b,c\",d", 4, 44, 0, "d"},
        {"\"a,b\",c", 1, 44, 0, "\"a"},             // a quote opening the text opens nothing
        {"\"a,b\",c", 2, 44, 0, "b\""},
        {"a,\"b\"c,d", 2, 44, 0, "\"b\"c,d"},       // closes only right before a separator
        {"a,\"b\"c,d", 3, 44, 0, ""},
        {"a;\"b;c\";d", 2, 59, 0, "b;c"},
        {"x\"y", 1, 44, 0, "x\"y"},                 // quotes not around the field stay
        {"a,\"", 2, 44, 0, ""},                      // a lone quote
        // Every run of quotes joins as one and trailing quotes go, so a quoted word at
        // the end of a quoted field loses its closing quote.
        {"a,\"say \"\"hi\"\"\",b", 2, 44, 0, "say \"hi"},
        {"a,\"say \"\"hi\"\"\",b", 3, 44, 0, "b"},
    };
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " field " << c.field);
        EXPECT_EQ(koltra::pickQuotedField(c.text, c.field, c.separator).view(), c.expected);
        EXPECT_EQ(koltra::fieldQuoteChar(), 0);
    }
    // Quoting ends with the call: the plain picker splits inside the quotes again.
    EXPECT_EQ(koltra::pickField("a,\"b,c\",d", 2, 44).view(), "\"b");
}

TEST(PickFields, JoinsByOneSeparator)
{
    struct Case {
        const char *text;
        int first, count;
        int16_t separator;
        std::string expected;
    } cases[] = {
        {"a b c d", 2, 2, 32, "b c"},
        {"a b c d", 2, 0, 32, "b c d"},
        {"a b c d", 4, 0, 32, "d"},
        {"a b c d", 5, 0, 32, ""},
        {"a b c d", 2, 9, 32, "b c d"},
        {"a b c d", 2, -1, 32, ""},
        {"a  b", 1, 0, -32, "a b"},
        {"  a  b  ", 1, 0, -32, "a b"},   // runs at both ends vanish with a negative code
        {"a,,b,,", 1, 0, 44, "a,,b,,"},   // empty fields are fields with a positive code
        {"a,,b,,", 1, 0, -44, "a,b"},
        {",,,", 1, 0, 44, ",,,"},
        {",,,", 1, 0, -44, ""},
        {"a,b", 0, 2, 44, ",a"},          // field 0 counts as an empty field
        {"a", -2, 0, 44, ",,,a"},
        {"", 1, 0, 44, ""},
        {"PATH=C:\\A=B", 2, 0, 61, "C:\\A=B"},
        {"NOEQUALS", 2, 0, 61, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" from " << c.first << " count " << c.count << " code "
                                        << c.separator);
        String r = koltra::pickFields(c.text, c.first, c.count, c.separator);
        EXPECT_EQ(r.view(), c.expected);
        EXPECT_EQ(r.capacity(), r.length());
    }
}

TEST(PickFields, CountZeroTakesAtMost9999Fields)
{
    std::string commas(10001, ',');  // 10002 empty fields
    String r = koltra::pickFields(commas.c_str(), 1, 0, 44);
    EXPECT_EQ(r.length(), 9998);
    EXPECT_EQ(koltra::pickFields(commas.c_str(), 3, 10001, 44).length(), 9999);  // fields 3 to 10002
}

TEST(PickFields, FieldNumbersBeyond16Bits)
{
    std::string commas(String::kMaxLength, ',');  // 32 768 empty fields
    EXPECT_EQ(koltra::pickFields(commas.c_str(), 32767, 32767, 44).view(), ",");
    EXPECT_EQ(koltra::pickFields(commas.c_str(), 32768, 2, 44).view(), "");
    EXPECT_EQ(koltra::pickFields(commas.c_str(), 32769, 1, 44).view(), "");
    EXPECT_EQ(koltra::pickFields("a,b", 1, 2147483647, 44).view(), "a,b");
}

TEST(PickFields, JoinedResultIsCutAtTheLongestString)
{
    // 320 fields of 99 letters and the separators: 32 319 bytes.
    std::string text;
    for (int i = 0; i < 320; ++i)
        text += std::string(99, static_cast<char>('a' + i % 26)) + (i < 319 ? "," : "");
    // 10 000 empty fields before field 1 push the join past the limit.
    String r = koltra::pickFields(text.c_str(), -9999, 32767, 44);
    ASSERT_EQ(r.length(), String::kMaxLength);
    EXPECT_EQ(r.view().substr(0, 10000), std::string(10000, ','));
    EXPECT_EQ(r.view().substr(10000, 2), "aa");
}

// Every text of up to 7 characters from a small alphabet that holds both separators,
// the quote and a letter: the fields found in one walk must be the fields locateField
// finds one by one, and pickFields must give what joining located fields gives.
TEST(FieldWalker, AgreesWithLocateFieldOnEveryShortText)
{
    const char alphabet[] = {'a', ',', '"', ' '};
    const int16_t codes[] = {44, -44, 34, -34, 32, -32, 0};
    // The join rule spelled out with locateField, field by field.
    auto joinByLocating = [](const char *text, int first, int count, int16_t code) {
        int16_t length = 0;
        const char *p = koltra::locateField(text, first, code, &length);
        if (length < 0)
            return std::string("<none>");
        std::string joined = length > 0 ? std::string(p, length) : std::string();
        for (int k = first + 1; k < first + count; ++k) {
            p = koltra::locateField(text, k, code, &length);
            if (length < 0)
                break;
            joined += static_cast<char>(std::abs(code) & 0xFF);
            joined.append(p, length > 0 ? length : 0);
        }
        while (code < 0 && !joined.empty() && joined.back() == static_cast<char>(-code))
            joined.pop_back();
        return joined;
    };
    int texts = 0;
    for (int size = 0; size <= 7; ++size) {
        int combinations = 1;
        for (int i = 0; i < size; ++i)
            combinations *= 4;
        for (int n = 0; n < combinations; ++n, ++texts) {
            std::string text;
            for (int i = 0, v = n; i < size; ++i, v /= 4)
                text += alphabet[v % 4];
            for (int16_t code : codes) {
                for (bool quoted : {false, true}) {
                    koltra::FieldWalker walker(text, code, quoted);
                    std::string_view field;
                    int k = 0;
                    while (walker.next(field)) {
                        ++k;
                        int16_t length = 0;
                        const char *p = quoted ? nullptr : koltra::locateField(text.c_str(), k, code, &length);
                        if (quoted) {
                            // The quoted walk agrees with pickQuotedField's cell.
                            ASSERT_EQ(koltra::unquotedField(field).view(),
                                      koltra::pickQuotedField(text.c_str(), k, code).view())
                                << '"' << text << "\" code " << code << " field " << k;
                            continue;
                        }
                        ASSERT_GE(length, 0) << '"' << text << "\" code " << code << " field " << k;
                        ASSERT_EQ(field.data(), p) << '"' << text << "\" code " << code << " field " << k;
                        ASSERT_EQ(field.size(), size_t(length)) << '"' << text << "\" code " << code;
                    }
                    int16_t length = 0;
                    if (!quoted) {
                        koltra::locateField(text.c_str(), k + 1, code, &length);
                        ASSERT_EQ(length, -1) << '"' << text << "\" code " << code << ": field after the last";
                    }
                }
                for (int first = -1; first <= 3; ++first)
                    for (int count : {1, 2, 4}) {
                        const std::string expected = joinByLocating(text.c_str(), first, count, code);
                        ASSERT_EQ(std::string(koltra::pickFields(text.c_str(), first, count, code).view()),
                                  expected == "<none>" ? "" : expected)
                            << '"' << text << "\" from " << first << " count " << count << " code " << code;
                    }
            }
        }
    }
    EXPECT_EQ(texts, 21845);
}

// The word-at-a-time splitter against the walker, on every text of up to 7 characters
// over both separators, the quote, a letter and the 0 byte (which ends a C text), and
// on longer texts whose separators and 0 bytes fall on every position of a word. Each
// field must be the walker's, by its bounds in the text, and unquote as it does.
TEST(SplitQuotedFields, AgreesWithTheWalker)
{
    const char alphabet[] = {'a', ',', '"', '\0', '\x80'};
    const int16_t codes[] = {44, -44, 34, -34, 0, -128};
    constexpr uint32_t kFields = 6;
    std::vector<std::string> texts;
    for (int size = 0; size <= 7; ++size) {
        int combinations = 1;
        for (int i = 0; i < size; ++i)
            combinations *= 5;
        for (int n = 0; n < combinations; ++n) {
            std::string text;
            for (int i = 0, v = n; i < size; ++i, v /= 5)
                text += alphabet[v % 5];
            texts.push_back(text);
        }
    }
    for (size_t length : {15u, 16u, 17u, 23u, 24u, 25u, 40u})
        for (size_t at = 0; at < length; ++at) {
            std::string text(length, 'b');
            text[at] = ',';
            texts.push_back(text);
            text[(at + 5) % length] = '"';
            text[(at + 9) % length] = ',';
            texts.push_back(text);
            text[(at + 3) % length] = '\0';
            texts.push_back(text);
        }
    // Quoted fields opening and closing on every position around the 64-byte words the
    // splitter reads at a time, with a separator inside.
    for (size_t length : {63u, 64u, 65u, 127u, 128u, 129u})
        for (size_t at = 0; at < length; ++at) {
            std::string text(length, 'b');
            text[at] = ',';
            text[(at + 1) % length] = '"';
            text[(at + 7) % length] = '"';
            text[(at + 8) % length] = ',';
            texts.push_back(text);
            text[(at + 4) % length] = ',';
            texts.push_back(text);
        }
    std::string scratch(256, '\0');
    for (const std::string &text : texts)
        for (int16_t code : codes) {
            std::string_view fields[kFields];
            const bool mayHoldQuotes = koltra::splitQuotedFields(text, code, fields, kFields);
            const std::string_view cText(text.c_str());
            koltra::FieldWalker walker(cText, code, true);
            std::string_view field;
            bool more = true;
            for (uint32_t k = 0; k < kFields; ++k) {
                more = more && walker.next(field);
                if (!more)
                    field = {};
                ASSERT_EQ(fields[k].size(), field.size()) << "code " << code << " field " << k + 1 << " of " << text;
                if (!mayHoldQuotes) {
                    ASSERT_EQ(field.find('"'), std::string_view::npos) << "code " << code << " of " << text;
                }
                if (!field.empty()) {
                    ASSERT_EQ(fields[k].data(), field.data()) << "code " << code << " field " << k + 1;
                }
                ASSERT_EQ(koltra::unquotedFieldView(fields[k], scratch.data()), koltra::unquotedField(field).view())
                    << "code " << code << " field " << k + 1 << " of " << text;
            }
        }
}

}  // namespace
