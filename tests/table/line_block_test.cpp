// Lines made whole: every cell stays its own value, freeable and replaceable on its own,
// whether the heap laid the line out in one span or block by block; the heap gets every
// block back however the cells changed in between.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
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
        // A longer text takes a buffer of its own, a shorter one keeps the cell's, an
        // empty cell gets one; two lines swap a cell.
        ASSERT_TRUE(t.putCell(1, 1, "a much longer text than alpha was"));
        ASSERT_TRUE(t.putCell(1, 2, "b"));
        ASSERT_TRUE(t.putCell(1, 4, "new"));
        std::swap(t.line(1)[3], t.line(2)[3]);
        EXPECT_EQ(t.cellText(1, 1), "a much longer text than alpha was");
        EXPECT_EQ(t.cellText(1, 2), "b");
        EXPECT_EQ(t.cellText(1, 3), "three");
        EXPECT_EQ(t.cellText(2, 3), "a text of more than twenty-three bytes");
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
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(slack[c].view(), texts[c]) << n;
            EXPECT_EQ(slack[c].view(), exact[c].view()) << n;
            EXPECT_EQ(slack[c].data()[slack[c].length()], '\0') << n;
        }
        koltra::lineblock::free(exact);
        koltra::lineblock::free(slack);
    }
}

// Short lines built text by text: each holds its texts whatever the lengths around the
// word sizes, no line overwrites another, and the heap gets every block back however
// the lines go, room given back on close included.
TEST(LineBlock, ShortLinesHoldTheirTextsAndGoBackWhole)
{
    using koltra::lineblock::ShortLines;
    std::string source;
    for (int i = 0; i < 64; ++i)
        source += static_cast<char>('a' + i % 26);
    source += std::string(koltra::lineblock::kTextSlack, '!');
    // Lines of 5 cells; cells 1, 2 and 4 are filled, 3 and 0 stay empty.
    const uint32_t filled[] = {1, 2, 4};
    const size_t widths[] = {16, 7, 9};
    size_t most = 0;
    for (size_t w : widths)
        most += ShortLines::textBytes(w);
    const auto lengthOf = [&](size_t line, size_t n) { return (line * 7 + n * 5) % (widths[n] + 1); };

    const int64_t blocks = FarBlocksInUse(), bytes = FarBytesInUse();
    std::vector<koltra::String *> made;
    {
        ShortLines builder(5, 3, most, 1u << 1 | 1u << 2 | 1u << 4);
        for (size_t line = 0; line < 200; ++line) {
            // Now and then the room is given back early, as before a line made apart.
            if (line % 37 == 36)
                builder.close();
            if (line == 0 && !builder.begin())
                GTEST_SKIP() << "this heap lays out no spans";
            ASSERT_TRUE(line == 0 || builder.begin());
            builder.fill(3, [&](uint32_t n) {
                return std::pair{filled[n], std::string_view(source.data() + line % 40, lengthOf(line, n))};
            });
            made.push_back(builder.finish());
        }
        FarFailAllocation(1);
        builder.close();
        EXPECT_FALSE(builder.begin());  // the room is refused: the caller makes the line apart
        FarFailAllocation(0);
    }
    for (size_t line = 0; line < made.size(); ++line) {
        const koltra::String *cells = made[line];
        ASSERT_EQ(koltra::lineblock::cellCount(cells), 5);
        EXPECT_TRUE(cells[0].empty());
        EXPECT_TRUE(cells[3].empty());
        for (size_t n = 0; n < 3; ++n) {
            const koltra::String &cell = cells[filled[n]];
            EXPECT_EQ(cell.view(), std::string_view(source.data() + line % 40, lengthOf(line, n))) << line;
            EXPECT_EQ(cell.data()[cell.length()], '\0');
            EXPECT_EQ(cell.capacity(), cell.length());
        }
    }
    // Freed out of order, with a cell replaced in one and one moved between two.
    made[5][1].assign(koltra::String::fromText("a text longer than sixteen bytes"));
    std::swap(made[10][2], made[150][4]);
    for (size_t i = 0; i < made.size(); ++i)
        koltra::lineblock::free(made[(i * 73) % made.size()]);
    EXPECT_EQ(FarBlocksInUse(), blocks);
    EXPECT_EQ(FarBytesInUse(), bytes);
}

}  // namespace
