// Lines made whole: one block holds a line's cells and texts, as many cells as its
// content needs; every cell stays replaceable on its own, and the heap gets every block
// back however the cells changed in between.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "table/line_block.h"
#include "table/table.h"

using koltra::Table;

namespace {

TEST(LineBlock, CellsChangedAfterAWholeLineAllGoBack)
{
    const int64_t blocks = FarBlocksInUse(), bytes = FarBytesInUse();
    {
        Table t(2, 4);
        const std::string_view first[] = {"", "alpha", "beta", "a text of more than twenty-three bytes", ""};
        const std::string_view second[] = {"", "one", "two", "three", "four"};
        ASSERT_TRUE(t.putLine(1, first));
        ASSERT_TRUE(t.putLine(2, second));
        EXPECT_EQ(t.cellText(1, 3), "a text of more than twenty-three bytes");
        EXPECT_EQ(t.cellText(2, 4), "four");
        // A borrowed text replaced takes a buffer of its own, whether longer or shorter;
        // a cell past the line's end widens it.
        ASSERT_TRUE(t.putCell(1, 1, "a much longer text than alpha was"));
        ASSERT_TRUE(t.putCell(1, 2, "b"));
        ASSERT_TRUE(t.putCell(1, 4, "new"));
        EXPECT_EQ(t.cellText(1, 1), "a much longer text than alpha was");
        EXPECT_EQ(t.cellText(1, 2), "b");
        EXPECT_EQ(t.cellText(1, 3), "a text of more than twenty-three bytes");
        EXPECT_EQ(t.cellText(1, 4), "new");
        EXPECT_EQ(t.line(1)[2].capacity(), 1);
        // A line replaced whole frees the old one.
        const std::string_view third[] = {"", "x", "", "", "y"};
        ASSERT_TRUE(t.putLine(2, third));
        EXPECT_EQ(t.cellText(2, 4), "y");
    }
    EXPECT_EQ(FarBlocksInUse(), blocks);
    EXPECT_EQ(FarBytesInUse(), bytes);
}

// A cell empty when its line was made gets a text, and nothing else changes: the text
// goes back with the line.
TEST(LineBlock, ATextGivenToACellEmptyAtFirstGoesBack)
{
    const int64_t blocks = FarBlocksInUse(), bytes = FarBytesInUse();
    {
        Table t(1, 3);
        const std::string_view texts[] = {"", "alpha", "", "gamma"};
        ASSERT_TRUE(t.putLine(1, texts));
        ASSERT_TRUE(t.putCell(1, 2, "beta"));
        EXPECT_EQ(t.cellText(1, 2), "beta");
    }
    EXPECT_EQ(FarBlocksInUse(), blocks);
    EXPECT_EQ(FarBytesInUse(), bytes);
}

// Texts read with slack after them are copied the same as exact ones, for every length
// around the word sizes.
TEST(LineBlock, TextsWithSlackCopyLikeExactOnes)
{
    std::string source;
    for (int i = 0; i < 80; ++i)
        source += static_cast<char>('A' + i % 26);
    source += std::string(koltra::lineblock::kTextSlack, '!');
    for (size_t n = 0; n <= 64; ++n) {
        const std::string_view texts[] = {"", std::string_view(source.data() + 3, n), std::string_view(source.data(), n)};
        koltra::String *exact = koltra::lineblock::makeFilled(3, texts);
        koltra::String *slack = koltra::lineblock::makeFilled(3, texts, koltra::lineblock::TextEnds::kSlack);
        ASSERT_NE(exact, nullptr);
        ASSERT_NE(slack, nullptr);
        for (uint32_t c = 0; c < 3; ++c) {
            const koltra::String &cell = koltra::lineblock::cell(slack, c);
            EXPECT_EQ(cell.view(), texts[c]) << n;
            EXPECT_EQ(cell.view(), koltra::lineblock::cell(exact, c).view()) << n;
            EXPECT_EQ(cell.data()[cell.length()], '\0') << n;
        }
        koltra::lineblock::free(exact);
        koltra::lineblock::free(slack);
    }
}

// A line holds the cells up to its last non-empty text, in one block; the cells past
// it read as empty.
TEST(LineBlock, ALineHoldsCellsUpToItsLastText)
{
    struct Case {
        std::vector<std::string_view> texts;
        uint32_t held;
    } cases[] = {
        {{""}, 1},
        {{"", "", "", ""}, 1},
        {{"", "a", "", ""}, 2},
        {{"", "", "", "d"}, 4},
        {{"k", "", "b", "", "", "", ""}, 3},
    };
    const int64_t blocks = FarBlocksInUse(), bytes = FarBytesInUse();
    for (const Case &c : cases) {
        koltra::String *line = koltra::lineblock::makeFilled(uint32_t(c.texts.size()), c.texts.data());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(koltra::lineblock::cellCount(line), c.held) << c.texts.size();
        EXPECT_EQ(FarBlocksInUse(), blocks + 1);
        for (uint32_t i = 0; i < c.texts.size() + 3; ++i)
            EXPECT_EQ(koltra::lineblock::cell(line, i).view(), i < c.texts.size() ? c.texts[i] : "") << i;
        koltra::lineblock::free(line);
    }
    EXPECT_EQ(FarBlocksInUse(), blocks);
    EXPECT_EQ(FarBytesInUse(), bytes);
}

// Widening moves the texts the line was made with and points their cells at them; a
// text of its own and a run of spaces stay where they are. A refused widening leaves
// the line as it was.
TEST(LineBlock, WideningKeepsEveryText)
{
    using koltra::lineblock::cell;
    const int64_t blocks = FarBlocksInUse(), bytes = FarBytesInUse();
    const std::string_view texts[] = {"", "alpha", koltra::lineblock::spaces(40), "a text of twenty-four b"};
    koltra::String *line = koltra::lineblock::makeFilled(4, texts);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line[2].data(), texts[2].data());  // borrowed, not copied
    line[0].assign(koltra::String::fromText("own"));
    FarFailAllocation(1);
    EXPECT_EQ(koltra::lineblock::widen(line, 9), nullptr);
    EXPECT_EQ(cell(line, 1).view(), "alpha");
    for (uint32_t cells : {5u, 6u, 200u}) {
        koltra::String *wider = koltra::lineblock::widen(line, cells);
        ASSERT_NE(wider, nullptr);
        line = wider;
        EXPECT_EQ(koltra::lineblock::cellCount(line), cells);
        EXPECT_EQ(cell(line, 0).view(), "own");
        EXPECT_EQ(cell(line, 1).view(), "alpha");
        EXPECT_EQ(cell(line, 2).view(), std::string(40, ' '));
        EXPECT_EQ(cell(line, 3).view(), texts[3]);
        EXPECT_EQ(cell(line, 3).data()[texts[3].size()], '\0');
        EXPECT_TRUE(cell(line, cells - 1).empty());
        // The texts now lie in the new block.
        const auto *at = reinterpret_cast<const char *>(line + cells);
        EXPECT_EQ(cell(line, 1).data(), at);
        EXPECT_EQ(FarBlocksInUse(), blocks + 2);
    }
    koltra::lineblock::free(line);
    EXPECT_EQ(FarBlocksInUse(), blocks);
    EXPECT_EQ(FarBytesInUse(), bytes);
}

// Writing cells of a table: an empty text past a line's end changes nothing but makes
// an unallocated line allocated; a text past it widens the line, never past the
// table's width.
TEST(LineBlock, PutCellWidensOnlyForAText)
{
    Table t(2, 300);
    ASSERT_TRUE(t.putCell(1, 250, ""));
    ASSERT_NE(t.line(1), nullptr);
    EXPECT_EQ(koltra::lineblock::cellCount(t.line(1)), 1u);
    ASSERT_TRUE(t.putCell(1, 3, "c"));
    EXPECT_GE(koltra::lineblock::cellCount(t.line(1)), 4u);
    EXPECT_LE(koltra::lineblock::cellCount(t.line(1)), 16u);
    ASSERT_TRUE(t.putCell(1, 300, "last"));
    EXPECT_EQ(koltra::lineblock::cellCount(t.line(1)), 301u);
    EXPECT_EQ(t.cellText(1, 3), "c");
    EXPECT_EQ(t.cellText(1, 300), "last");
    EXPECT_EQ(t.cellText(1, 299), "");
    // Filled from the left, a line ends as wide as its last cell.
    for (uint16_t c = 1; c <= 300; ++c)
        ASSERT_TRUE(t.putCell(2, c, "x"));
    EXPECT_EQ(koltra::lineblock::cellCount(t.line(2)), 301u);
    EXPECT_EQ(t.sizeInBytes(), 3 * 4 + 2 * static_cast<uint16_t>(12 * 301) + 1 + 4 + 300);
}

}  // namespace
