// ITABCOPYTOGRID into the host's grid model: the grid's shape, its first rows and
// columns, the widths, and the copy stopping at a failing property call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "koltra.h"
#include "support/host.h"

using testing_support::lastError;

namespace {

constexpr uint16_t kWindow = 0x2345;

std::string cell(int32_t row, int32_t column)
{
    const char *t = HostGridCellText(kWindow, row, column);
    return t ? t : "<none>";
}

class GridExports : public testing::Test {
protected:
    void SetUp() override
    {
        lastError();
        ASSERT_NE(HostGridCreate(kWindow), 0);
    }
    void TearDown() override
    {
        HostGridFailCall(0, 0);
        HostGridDestroy(kWindow);
        if (t)
            ITABDELETE(&t);
    }
    KoltraTable t = nullptr;
};

TEST_F(GridExports, TitlesLineNumbersAndCells)
{
    t = ITABNEW(3, 2);
    ITABPUT(t, 0, 1, "Code");
    ITABPUT(t, 0, 2, "A long title not measured");
    ITABPUT(t, 1, 1, "A-100");
    ITABPUT(t, 3, 1, "B-7");
    ITABPUT(t, 1, 0, "key, not shown");
    ITABPUT(t, 2, 2, "\xE9t\xE9");
    EXPECT_EQ(ITABCOPYTOGRID(t, 0x7FFF0000 | kWindow), 0);  // high bits are not used
    EXPECT_EQ(lastError(), 0);

    EXPECT_EQ(HostGridRows(kWindow), 4);
    EXPECT_EQ(HostGridColumns(kWindow), 3);
    const std::vector<std::vector<std::string>> expected = {
        {"", "Code", "A long title not measured"},
        {"1", "A-100", ""},
        {"2", "", "\xE9t\xE9"},
        {"3", "B-7", ""},
    };
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 3; ++c) {
            SCOPED_TRACE(testing::Message() << r << "," << c);
            EXPECT_EQ(cell(r, c), expected[r][c]);
        }
    EXPECT_EQ(HostGridColumnWidth(kWindow, 0), HOST_GRID_DEFAULT_WIDTH);  // column 0 keeps its width
    EXPECT_EQ(HostGridColumnWidth(kWindow, 1), 6 * 140);
    EXPECT_EQ(HostGridColumnWidth(kWindow, 2), 4 * 140);
    EXPECT_EQ(HostGridCurrentRow(kWindow), 3);  // left at the last cell written
    EXPECT_EQ(HostGridCurrentColumn(kWindow), 2);
}

TEST_F(GridExports, ShapesAndWidths)
{
    struct Case {
        int16_t lines, columns;
        std::string longest;  // written into line `lines`, column 1, when there is one
        int32_t rows, gridColumns, width1;
    } cases[] = {
        {0, 2, "", 1, 3, 140},
        {1, 1, std::string(467, 'x'), 2, 2, 65520},
        {1, 1, std::string(468, 'x'), 2, 2, 65535},
        {1, 1, std::string(2000, 'x'), 2, 2, 65535},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << "x" << c.columns << " longest " << c.longest.size());
        t = ITABNEW(c.lines, c.columns);
        ITABPUT(t, 0, 1, "Title");
        if (c.lines)
            ITABPUT(t, c.lines, 1, c.longest.c_str());
        EXPECT_EQ(ITABCOPYTOGRID(t, kWindow), 0);
        EXPECT_EQ(HostGridRows(kWindow), c.rows);
        EXPECT_EQ(HostGridColumns(kWindow), c.gridColumns);
        EXPECT_EQ(HostGridColumnWidth(kWindow, 1), c.width1);
        EXPECT_EQ(cell(0, 1), "Title");
        ITABDELETE(&t);
    }
}

TEST_F(GridExports, StopsAtTheFailingPropertyCall)
{
    t = ITABNEW(2, 2);
    for (int16_t l = 0; l <= 2; ++l)
        for (int16_t c = 1; c <= 2; ++c)
            ITABPUT(t, l, c, (std::to_string(l) + "/" + std::to_string(c)).c_str());
    // The calls in order, and whether a failure of each ends the copy: rows and
    // columns (not looked at), two widths, then per line the row, column 0, the line
    // number (not looked at, from line 1 on), and per cell its column and text.
    std::vector<bool> checked = {false, false, true, true};
    for (int line = 0; line <= 2; ++line) {
        checked.insert(checked.end(), {true, true});
        if (line)
            checked.push_back(false);
        checked.insert(checked.end(), {true, true, true, true});
    }
    const uint32_t before = HostGridPropertyCalls();
    ASSERT_EQ(ITABCOPYTOGRID(t, kWindow), 0);
    ASSERT_EQ(HostGridPropertyCalls() - before, checked.size());

    for (uint32_t n = 1; n <= checked.size(); ++n) {
        SCOPED_TRACE(n);
        // A grid already of the table's shape, so that a refused row or column count
        // leaves one the copy still fits in.
        ASSERT_NE(HostGridCreate(kWindow), 0);
        const int32_t control = HostServices()->controlFromWindow(kWindow);
        ASSERT_EQ(HostServices()->setControlProperty(control, HOST_GRID_ROWS, 3), 0);
        ASSERT_EQ(HostServices()->setControlProperty(control, HOST_GRID_COLUMNS, 3), 0);
        HostGridFailCall(n, 777);
        const uint32_t start = HostGridPropertyCalls();
        const int16_t result = ITABCOPYTOGRID(t, kWindow);
        EXPECT_EQ(result, checked[n - 1] ? 777 : 0);
        // A failure that counts ends the copy there; any other lets it run to the end.
        EXPECT_EQ(HostGridPropertyCalls() - start, checked[n - 1] ? n : checked.size());
    }
    // The last failing call was the last cell's text: everything before it is in place.
    EXPECT_EQ(cell(2, 1), "2/1");
    EXPECT_EQ(cell(2, 2), "");
}

TEST_F(GridExports, BadHandlesAndWindowsWithoutAGrid)
{
    EXPECT_EQ(ITABCOPYTOGRID(nullptr, kWindow), 0);
    EXPECT_EQ(lastError(), 420);
    t = ITABNEW(1, 1);
    KoltraTable stale = t;
    ITABDELETE(&t);
    EXPECT_EQ(ITABCOPYTOGRID(stale, kWindow), 0);
    EXPECT_EQ(lastError(), 420);
    EXPECT_EQ(HostGridRows(kWindow), 2);  // untouched

    t = ITABNEW(1, 1);
    EXPECT_EQ(ITABCOPYTOGRID(t, 0x1111), HOST_STATUS_NO_CONTROL);
}

TEST_F(GridExports, RenderingsForAPerson)
{
    t = ITABNEW(2, 2);
    ITABPUT(t, 0, 1, "Name");
    ITABPUT(t, 0, 2, "City");
    ITABPUT(t, 1, 1, "Ann");
    ITABPUT(t, 1, 2, "Malm\xF6");
    ITABPUT(t, 2, 1, "<Bo & Co>");
    ASSERT_EQ(ITABCOPYTOGRID(t, kWindow), 0);
    EXPECT_EQ(testing_support::take(HostGridRenderText(kWindow)),
              "  | Name      | City\n"
              "1 | Ann       | Malm\xF6\n"
              "2 | <Bo & Co> |\n");
    std::string html = testing_support::take(HostGridRenderHtml(kWindow));
    EXPECT_NE(html.find("<tr><th></th><th>Name</th><th>City</th></tr>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>Malm&#246;</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>&lt;Bo &amp; Co&gt;</td>"), std::string::npos) << html;
    EXPECT_EQ(HostGridRenderText(0x1111), nullptr);
}

}  // namespace
