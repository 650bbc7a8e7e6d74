// KOLTRAVTSS through its exports, against the in-memory spreadsheet: transfers both
// ways, single cells and headings, the busy state (cursors, capture, message pump) and
// bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "koltra.h"
#include "koltravtss.h"
#include "platform/platform.h"
#include "support/host.h"
#include "vtssdll.h"

using testing_support::lastError;
using testing_support::take;

namespace {

// Cursors shown, by identifier, from the moment a Recorder exists.
std::vector<uint16_t> cursorsSeen;
// Installed as the platform's cursor observer in SetUp, so every cursor set during a test appends
// its identifier; TearDown removes the observer again.
void observe(PlatformCursor c) { cursorsSeen.push_back(PlatformCursorId(c)); }

// Messages dispatched to the test window, with the capture at that moment.
struct Dispatched {
    uint16_t message;
    // The window holding the mouse capture when the message arrived; 0 when none does.
    uint16_t capture;
    bool operator==(const Dispatched &) const = default;
};
std::vector<Dispatched> dispatched;
// Window procedure of the test window: it records each message dispatched to it with the capture
// at that moment, so a test can see whether the copy held the capture while pumping messages.
int32_t windowProc(uint16_t, uint16_t message, uint16_t, intptr_t)
{
    dispatched.push_back({message, GetCapture()});
    return 0;
}

class BridgeExports : public testing::Test {
protected:
    void SetUp() override
    {
        // Reads lastError once to discard an error left by an earlier test, since TearDown expects
        // none from this one.
        lastError();
        sheet = VtssNewSheet();
        ASSERT_NE(sheet, 0);
        window = PlatformRegisterWindow("ThunderForm", windowProc);
        // Made active before any copy; the dispatch test expects this window to be the capture
        // while the copy pumps messages.
        SetActiveWindow(window);
        cursorsSeen.clear();
        dispatched.clear();
        // Installed after the clear, so only cursors shown by the test body are recorded.
        PlatformSetCursorObserver(observe);
    }
    void TearDown() override
    {
        PlatformSetCursorObserver(nullptr);
        PlatformDestroyWindow(window);
        VtssFreeSheet(sheet);
        // Puts the clock and the decimals setting back, so a test that changed them leaves nothing
        // to the next.
        ITABVTSSCLOCK(1);
        ITABSETMAXDECIMALSFROMVTSS(-1);
        // Only handles still set are deleted; ITABDELETE nulls the handle it is given, so tables a
        // test already deleted are skipped.
        for (KoltraTable *t : {&table, &back})
            if (*t)
                ITABDELETE(t);
        EXPECT_EQ(lastError(), 0);
    }

    // A table of `lines` lines and `columns` columns, cell (l, c) holding "l.c".
    KoltraTable numbered(int16_t lines, int16_t columns)
    {
        KoltraTable t = ITABNEW(lines, columns);
        for (int16_t l = 1; l <= lines; ++l)
            for (int16_t c = 1; c <= columns; ++c)
                ITABPUT(t, l, c, (std::to_string(l) + "." + std::to_string(c)).c_str());
        return t;
    }
    std::string cellText(uint16_t r, uint16_t c)
    {
        char buffer[400] = "";
        // Reads through the sheet DLL's own text entry, found by ordinal, not through VTSSGET,
        // which cuts texts at 254 bytes; the 400-byte buffer holds the 300-byte text of the
        // long-text check.
        auto get = reinterpret_cast<VtssGetTextProc>(VtssProcByOrdinal(VTSS_GET_TEXT));
        get(sheet, r, c, buffer, sizeof buffer);
        return buffer;
    }
    int16_t cellType(uint16_t r, uint16_t c)
    {
        // Stays -1 if the DLL writes no type.
        int16_t type = -1;
        reinterpret_cast<VtssGetTypeProc>(VtssProcByOrdinal(VTSS_GET_TYPE))(sheet, r, c, &type);
        return type;
    }

    int32_t sheet = 0;
    uint16_t window = 0;
    KoltraTable table = nullptr, back = nullptr;
};

TEST_F(BridgeExports, ATableGoesIntoTheSheetAndComesBack)
{
    table = ITABNEW(3, 3);
    const char *cells[4][3] = {{"Code", "Price", "Note"},
                               {"A-1", "12.50", "12,50"},
                               {"007", " 12", "Malm\xF6"},
                               {"-3.5", "", "1E5"}};
    for (int16_t l = 0; l <= 3; ++l)
        for (int16_t c = 1; c <= 3; ++c)
            ITABPUT(table, l, c, cells[l][c - 1]);
    // Column 0 of a data line; the expected cells show it never reaches the sheet.
    ITABPUT(table, 1, 0, "not transferred");
    ITABCOPYTOVTSS(table, sheet);

    struct Case {
        uint16_t row, column;
        int16_t type;
        const char *text;
    } cases[] = {
        {1, 1, VTSS_TYPE_TEXT, "A-1"},    {1, 2, VTSS_TYPE_NUMBER, "12.5"},  {1, 3, VTSS_TYPE_TEXT, "12,50"},
        {2, 1, VTSS_TYPE_NUMBER, "7"},    {2, 2, VTSS_TYPE_TEXT, " 12"},     {2, 3, VTSS_TYPE_TEXT, "Malm\xF6"},
        {3, 1, VTSS_TYPE_NUMBER, "-3.5"}, {3, 2, VTSS_TYPE_EMPTY, ""},       {3, 3, VTSS_TYPE_TEXT, "1E5"},
    };
    // Which texts become numbers: "007" arrives as 7 and "12.50" as 12.5, while " 12", "12,50" and
    // "1E5" stay text and the empty cell stays empty.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        EXPECT_EQ(cellType(c.row, c.column), c.type);
        EXPECT_EQ(cellText(c.row, c.column), c.text);
    }
    // Row 0 of the sheet holds the table's headings.
    EXPECT_EQ(take(VTSSGET(sheet, 0, 2)), "Price");
    // Widths measure the headings too: "Malm\xF6" and "Note" give 5 + 4 characters.
    EXPECT_EQ(VtssColumnWidth(sheet, 1), (4 + 4) * 256);
    EXPECT_EQ(VtssColumnWidth(sheet, 3), (5 + 4) * 256);

    // Reading back turns the sheet's numbers into text again, so "12.50" returns as "12.5" and
    // "007" as "7".
    back = ITABCOPYFROMVTSS(sheet);
    ASSERT_NE(back, nullptr);
    // The table that comes back has the original's three lines and three columns.
    EXPECT_EQ(ITABGETNUMLINES(back), 3);
    EXPECT_EQ(ITABGETNUMCOLUMNS(back), 3);
    EXPECT_EQ(take(ITABGET(back, 0, 1)), "");  // no headings are read
    EXPECT_EQ(take(ITABGET(back, 1, 2)), "12.5");
    EXPECT_EQ(take(ITABGET(back, 2, 1)), "7");
    EXPECT_EQ(take(ITABGET(back, 2, 3)), "Malm\xF6");
    EXPECT_EQ(take(ITABGET(back, 3, 2)), "");
    EXPECT_EQ(ITABUSED(), 1) << "a table of KOLTRAVTSS is not in KOLTRA's chain";
}

TEST_F(BridgeExports, OptionsOfEachCopy)
{
    // One data line and a 21-character heading that is longer than any data cell, so the heading
    // decides the width whenever headings are measured.
    table = ITABNEW(1, 2);
    ITABPUT(table, 0, 1, "A much longer heading");
    ITABPUT(table, 1, 1, "0123456789");
    ITABPUT(table, 1, 2, "42");
    struct Case {
        const char *name;
        void (*copy)(KoltraTable, int32_t);
        int32_t options;  // for ITABTOVTSS
        bool numbers, headings;
        int32_t width1;
    } cases[] = {
        {"ITABCOPYTOVTSS", ITABCOPYTOVTSS, 0, true, true, (21 + 4) * 256},
        {"ITABCOPYDATATOVTSS", ITABCOPYDATATOVTSS, 0, true, false, 3584},
        {"ITABTOVTSS 0", nullptr, 0, false, false, 0},
        {"ITABTOVTSS 0x70", nullptr, 0x700000, true, true, (21 + 4) * 256},
        {"ITABTOVTSS 0x10", nullptr, 0x100000, true, false, 0},
        {"ITABTOVTSS 0x20", nullptr, 0x200000, false, false, 3584},
        {"ITABTOVTSS 0x40", nullptr, 0x400000, false, true, 0},
    };
    // From the cases: 0x100000 sends numbers as numbers, 0x200000 sets column widths and 0x400000
    // sends headings; a width of 0 is what a column has when the copy sets none.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sheet for every case, so cells, headings and widths from the previous copy
        // cannot satisfy this one.
        VtssFreeSheet(sheet);
        sheet = VtssNewSheet();
        if (c.copy)
            c.copy(table, sheet);
        else
            ITABTOVTSS(table, sheet, c.options);
        // Cell (1, 2) holds "42", which is a number only when the copy converts numbers.
        EXPECT_EQ(cellType(1, 2), c.numbers ? VTSS_TYPE_NUMBER : VTSS_TYPE_TEXT);
        EXPECT_EQ(take(VTSSGET(sheet, 0, 1)), c.headings ? "A much longer heading" : "");
        EXPECT_EQ(VtssColumnWidth(sheet, 1), c.width1);
    }
}

TEST_F(BridgeExports, ProgressAnimatesTheStopwatch)
{
    table = numbered(100, 1);
    // The cursor before any copy; each copy must end by showing it again.
    const uint16_t previous = PlatformCursorId(GetCursor());
    struct Case {
        const char *name;
        int16_t clock;
        void (*copy)(KoltraTable, int32_t);
        int32_t options;  // for ITABTOVTSS
        std::vector<uint16_t> cursors;
    } cases[] = {
        {"to sheet", 1, ITABCOPYTOVTSS, 0, {101, 102, 103, 104, 105, 106, 107, 108, previous}},
        {"to sheet, clock off", 0, ITABCOPYTOVTSS, 0, {IDC_WAIT, previous}},
        {"data, clock off", 0, ITABCOPYDATATOVTSS, 0, {101, previous}},
        {"options, 0 steps", 1, nullptr, -8, {101, previous}},
        {"options, 2 + 8 steps", 1, nullptr, 2, {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, previous}},
        // 100 steps: one per line, frames past 12 stay on the last image.
        {"options, 92 + 8 steps", 1, nullptr, 92, {}},
    };
    // From the cases: 101 is the stopwatch's first frame, shown as the copy starts, and each step
    // shows the next frame; with the clock off ITABCOPYTOVTSS shows only the hourglass.
    // ITABTOVTSS's options add to the 8 steps, so -8 gives none and 2 gives ten frames after the
    // first.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // ITABVTSSCLOCK answers with the value it was given.
        EXPECT_EQ(ITABVTSSCLOCK(c.clock), c.clock);
        // Cleared again, so only this case's cursors are compared.
        cursorsSeen.clear();
        if (c.copy)
            c.copy(table, sheet);
        else
            ITABTOVTSS(table, sheet, c.options);
        std::vector<uint16_t> expected = c.cursors;
        // The 100-step case: frames 101 up to 113, with 113 repeated from step 12 on, then the
        // previous cursor.
        if (expected.empty()) {
            for (uint16_t k = 0; k <= 100; ++k)
                expected.push_back(static_cast<uint16_t>(std::min(101 + k, 113)));
            expected.push_back(previous);
        }
        EXPECT_EQ(cursorsSeen, expected);
        // No capture is left held once the copy returns.
        EXPECT_EQ(GetCapture(), 0);
    }
}

TEST_F(BridgeExports, CloseIsDroppedWhileOtherMessagesAreDispatched)
{
    // 100 lines in two columns; the four messages are queued before the copy so that its steps
    // find them.
    table = numbered(100, 2);
    // Steps come at 7 lines; each lets one message through.
    PostMessage(window, WM_USER, 0, 0);
    // A close request from the system menu: the expected list shows it is removed without being
    // dispatched.
    PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessage(window, WM_USER + 1, 0, 0);
    // A key-down is translated, so a WM_CHAR is dispatched after it; three messages let through
    // become four dispatches.
    PostMessage(window, WM_KEYDOWN, 'A', 0);
    ITABCOPYTOVTSS(table, sheet);
    const std::vector<Dispatched> expected = {
        {WM_USER, window}, {WM_USER + 1, window}, {WM_KEYDOWN, window}, {WM_CHAR, window}};
    // Each dispatch saw the test window as the capture, so the copy held the capture while it
    // pumped messages.
    EXPECT_EQ(dispatched, expected);
    // Nothing is left queued, the dropped close included.
    EXPECT_EQ(PlatformQueuedMessages(), 0u);
    EXPECT_EQ(cellText(100, 2), "100.2");  // the copy went on to the end
    EXPECT_EQ(GetCapture(), 0);

    // With the clock off nothing is let through.
    dispatched.clear();
    PostMessage(window, WM_USER, 0, 0);
    // Clock off, then a copy from the sheet: the posted WM_USER is neither dispatched nor removed.
    ITABVTSSCLOCK(0);
    back = ITABCOPYFROMVTSS(sheet);
    EXPECT_TRUE(dispatched.empty());
    EXPECT_EQ(PlatformQueuedMessages(), 1u);
}

TEST_F(BridgeExports, NumbersFromTheSheetAndTheDecimalsSetting)
{
    // The DLL's number entry, found by ordinal, so these cells hold numbers rather than texts.
    auto setNumber = reinterpret_cast<VtssSetNumberProc>(VtssProcByOrdinal(VTSS_SET_NUMBER));
    setNumber(sheet, 1, 1, 2.5);
    setNumber(sheet, 1, 2, 0.0);
    setNumber(sheet, 2, 1, 1.0 / 3.0);
    setNumber(sheet, 2, 2, -1234.5678);
    struct Case {
        int16_t decimals;  // set before the copy; -2 for none
        const char *c11, *c21, *c22;
    } cases[] = {
        // Numbers become text as ITABPUTREAL writes them, without a leading zero.
        {-2, "2.5", ".333333333333333", "-1234.5678"},
        {2, "2.50", ".33", "-1234.57"},
        {-2, "2.5", ".333333333333333", "-1234.5678"},  // the setting was for one copy
        {0, "3", ".", "-1235."},
    };
    // Rounding, from the cases: with 2 decimals, 1/3 gives ".33" and -1234.5678 gives "-1234.57";
    // with 0, 2.5 gives "3", 1/3 leaves only "." and -1234.5678 gives "-1235.".
    for (const Case &c : cases) {
        SCOPED_TRACE(c.decimals);
        if (c.decimals != -2) {
            // The setter answers with the value set.
            EXPECT_EQ(ITABSETMAXDECIMALSFROMVTSS(c.decimals), c.decimals);
        }
        back = ITABCOPYFROMVTSS(sheet);
        EXPECT_EQ(take(ITABGET(back, 1, 1)), c.c11);
        EXPECT_EQ(take(ITABGET(back, 1, 2)), "");  // a number 0 stays empty
        EXPECT_EQ(take(ITABGET(back, 2, 1)), c.c21);
        EXPECT_EQ(take(ITABGET(back, 2, 2)), c.c22);
        // Deleted every round, which also nulls back for the next copy and for TearDown.
        ITABDELETE(&back);
    }
    // An empty sheet keeps the setting for the next copy that finds cells.
    int32_t empty = VtssNewSheet();
    ITABSETMAXDECIMALSFROMVTSS(1);
    back = ITABCOPYFROMVTSS(empty);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ITABGETNUMLINES(back), 0);
    EXPECT_EQ(ITABGETNUMCOLUMNS(back), 0);
    ITABDELETE(&back);
    VtssFreeSheet(empty);
    back = ITABCOPYFROMVTSS(sheet);
    // One decimal: 1/3 arrives as ".3".
    EXPECT_EQ(take(ITABGET(back, 2, 1)), ".3");
}

TEST_F(BridgeExports, CellsAndHeadingsOneByOne)
{
    struct Case {
        int16_t row, column;
        const char *text;
    } cases[] = {{0, 0, "corner"}, {3, 0, "row 3"}, {0, 2, "column 2"}, {2, 5, "cell"}, {1, 1, "\xC5se"}};
    // Row 0 and column 0 address headings: (0, 0) is the corner, (3, 0) is row 3's heading and (0,
    // 2) is column 2's heading.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        EXPECT_EQ(VTSSPUT(sheet, c.row, c.column, c.text), VTSS_OK);
        // VTSSGET reads back what VTSSPUT wrote, headings included.
        EXPECT_EQ(take(VTSSGET(sheet, c.row, c.column)), c.text);
    }
    EXPECT_EQ(take(VTSSGET(sheet, 0, 3)), "");  // a neighbour is untouched
    EXPECT_EQ(cellText(2, 5), "cell");
    char buffer[32];
    // The DLL's row-heading entry confirms that row 3, column 0 went into the row heading.
    reinterpret_cast<VtssGetHeadingProc>(VtssProcByOrdinal(VTSS_GET_ROW_HEADING))(sheet, 3, buffer, 32);
    EXPECT_STREQ(buffer, "row 3");

    // A null text clears what it addresses.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "cleared " << c.row << "," << c.column);
        // Every address, headings and corner included, accepts a null text.
        EXPECT_EQ(VTSSPUT(sheet, c.row, c.column, nullptr), VTSS_OK);
        EXPECT_EQ(take(VTSSGET(sheet, c.row, c.column)), "");
    }

    // Long texts: stored whole, read back as 254 bytes here and 199 by a table copy.
    const std::string longText(300, 'L');
    EXPECT_EQ(VTSSPUT(sheet, 1, 1, longText.c_str()), VTSS_OK);
    // The sheet keeps all 300 bytes.
    EXPECT_EQ(cellText(1, 1), longText);
    EXPECT_EQ(take(VTSSGET(sheet, 1, 1)), longText.substr(0, 254));
    back = ITABCOPYFROMVTSS(sheet);
    EXPECT_EQ(take(ITABGET(back, 1, 1)), longText.substr(0, 199));

    // An unknown sheet: the DLL's status, empty text, nothing else.
    EXPECT_EQ(VTSSPUT(0x7654321, 1, 1, "x"), VTSS_ERROR_SHEET);
    EXPECT_EQ(take(VTSSGET(0x7654321, 1, 1)), "");
}

TEST_F(BridgeExports, BadTablesAndSheets)
{
    struct Case {
        const char *name;
        void (*copy)(KoltraTable, int32_t);
    } cases[] = {{"ITABCOPYTOVTSS", ITABCOPYTOVTSS},
                 {"ITABCOPYDATATOVTSS", ITABCOPYDATATOVTSS},
                 {"ITABTOVTSS", [](KoltraTable t, int32_t s) { ITABTOVTSS(t, s, 0x700000); }}};
    // A handle whose table is deleted through a copy of it: ITABDELETE nulls dead, but stale keeps
    // the old value.
    KoltraTable stale = ITABNEW(2, 2);
    KoltraTable dead = stale;
    ITABDELETE(&dead);
    for (const Case &c : cases) {
        // Both a zero handle and a dead one must raise 420 before anything else happens.
        for (KoltraTable h : {KoltraTable(nullptr), stale}) {
            SCOPED_TRACE(testing::Message() << c.name << (h ? " stale" : " zero"));
            const uint32_t calls = VtssCalls();
            c.copy(h, sheet);
            EXPECT_EQ(lastError(), 420);
            // VtssCalls counts calls into the sheet DLL; the count must not move.
            EXPECT_EQ(VtssCalls(), calls);
            EXPECT_TRUE(cursorsSeen.empty());  // no busy state at all
            EXPECT_EQ(GetCapture(), 0);
        }
        // A table without lines: busy, yet no call of the DLL.
        SCOPED_TRACE(c.name);
        // Zero lines and three columns.
        table = ITABNEW(0, 3);
        const uint32_t calls = VtssCalls();
        c.copy(table, sheet);
        EXPECT_EQ(VtssCalls(), calls);
        // Deleted here, which nulls table, so the next case's ITABNEW starts over and TearDown
        // finds nothing to delete.
        ITABDELETE(&table);
        // The empty copy's busy state did show cursors; they are cleared so the next bad-handle
        // case can expect none.
        cursorsSeen.clear();
    }
    // No memory for the new table: no handle, and the busy state still ends.
    VTSSPUT(sheet, 1, 1, "x");
    // Allocation failure is switched on for this one copy, then off again.
    FarFailAllocation(1);
    EXPECT_EQ(ITABCOPYFROMVTSS(sheet), nullptr);
    FarFailAllocation(0);
    EXPECT_EQ(GetCapture(), 0);
    // The first stopwatch frame, then the cursor from before, which is the cursor showing now.
    EXPECT_EQ(cursorsSeen, (std::vector<uint16_t>{101, PlatformCursorId(GetCursor())}));

    // An unknown sheet takes nothing and gives an empty table.
    table = numbered(3, 3);
    // Numbered cells and an unknown sheet: the copy out takes nothing, and the copy back still
    // makes a table.
    ITABCOPYTOVTSS(table, 0x7654321);
    back = ITABCOPYFROMVTSS(0x7654321);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ITABGETNUMLINES(back), 0);
}

// A window procedure that deletes the table being copied when its message comes.
KoltraTable *doomed = nullptr;
// Deletes through doomed, so ITABDELETE nulls the test's own handle variable while the copy is
// still running.
int32_t deletingProc(uint16_t, uint16_t message, uint16_t, intptr_t)
{
    if (message == WM_USER && doomed)
        ITABDELETE(doomed);
    return 0;
}

TEST_F(BridgeExports, ATableDeletedByAWindowProcedureStopsTheCopy)
{
    const uint16_t deleter = PlatformRegisterWindow("Deleter", deletingProc);
    struct Case {
        const char *name;
        void (*copy)(KoltraTable, int32_t);
    } cases[] = {{"ITABCOPYTOVTSS", ITABCOPYTOVTSS},
                 {"ITABCOPYDATATOVTSS", ITABCOPYDATATOVTSS},
                 {"ITABTOVTSS", [](KoltraTable t, int32_t s) { ITABTOVTSS(t, s, 0x100000); }}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VtssFreeSheet(sheet);
        sheet = VtssNewSheet();
        table = numbered(80, 2);  // steps every 10 lines; the first lets the message through
        doomed = &table;
        // Posted to a second window before each copy, so the copy's first step dispatches it.
        PostMessage(deleter, WM_USER, 0, 0);
        c.copy(table, sheet);
        EXPECT_EQ(table, nullptr);  // deleted on the way
        EXPECT_EQ(lastError(), 420);  // and the copy stopped as for a dead handle
        EXPECT_EQ(cellText(9, 2), "9.2");
        EXPECT_EQ(cellText(10, 1), "");  // nothing read after the step
        EXPECT_EQ(GetCapture(), 0);
    }
    doomed = nullptr;
    PlatformDestroyWindow(deleter);
}

TEST_F(BridgeExports, TablesCrossBetweenTheLibraries)
{
    table = numbered(2, 2);
    // A copy out and back, so back is a table made by KOLTRAVTSS.
    ITABCOPYDATATOVTSS(table, sheet);
    back = ITABCOPYFROMVTSS(sheet);
    // Made by KOLTRAVTSS, edited, grown and deleted by KOLTRA.
    EXPECT_EQ(take(ITABGET(back, 2, 2)), "2.2");
    ITABPUT(back, 1, 1, "changed by KOLTRA");
    // ITABINSERTLINE answers 1 here and grows back to three lines.
    EXPECT_EQ(ITABINSERTLINE(back, 3), 1);
    EXPECT_EQ(ITABGETNUMLINES(back), 3);
    // Copied as data, so a text that is not a number stays text in the sheet.
    ITABCOPYDATATOVTSS(back, sheet);
    EXPECT_EQ(cellText(1, 1), "changed by KOLTRA");
    EXPECT_EQ(cellType(1, 1), VTSS_TYPE_TEXT);
    // A copy of the handle kept past deletion, to show that KOLTRAVTSS sees it as dead.
    KoltraTable gone = back;
    // KOLTRA's ITABDELETE answers 0 for a table that KOLTRAVTSS made and raises nothing.
    EXPECT_EQ(ITABDELETE(&back), 0);
    EXPECT_EQ(lastError(), 0);
    ITABCOPYTOVTSS(gone, sheet);
    EXPECT_EQ(lastError(), 420);
}

TEST_F(BridgeExports, TheLongestSheet)
{
    // 65535 rows: the copy steps 7 times, not at every line.
    table = ITABNEW(-1, 1);
    ASSERT_EQ(ITABGETNUMLINES(table), -1);  // 65535 lines, as a 16-bit integer
    ITABPUT(table, 65535, 1, "last");
    ITABPUT(table, 1, 1, "1");
    ITABCOPYDATATOVTSS(table, sheet);
    // The count is the first frame, one per step and the restored cursor; the steps come every
    // 8192 lines.
    EXPECT_EQ(cursorsSeen.size(), 1u + 7u + 1u);
    EXPECT_EQ(cellText(65535, 1), "last");
    back = ITABCOPYFROMVTSS(sheet);
    EXPECT_EQ(ITABGETNUMLINES(back), -1);
    EXPECT_EQ(take(ITABGET(back, -1, 1)), "last");
    EXPECT_EQ(take(ITABGET(back, 1, 1)), "1");
}

TEST_F(BridgeExports, SavedFilesHoldTheSheet)
{
    table = ITABNEW(2, 2);
    // One cell with a comma and quotes, and "1E5", which is not a plain number.
    const char *cells[3][2] = {{"Name", "Amount"}, {"Malm\xF6, \"quoted\"", "12.50"}, {"1E5", "x"}};
    for (int16_t l = 0; l <= 2; ++l)
        for (int16_t c = 1; c <= 2; ++c)
            ITABPUT(table, l, c, cells[l][c - 1]);
    ITABTOVTSS(table, sheet, 0x500000);  // numbers and headings
    const std::string dir = testing::TempDir();
    const std::string csv = dir + "/bridge_sheet.csv", xlsx = dir + "/bridge_sheet.xlsx";
    ASSERT_EQ(VtssSaveCsv(sheet, csv.c_str()), VTSS_OK);
    ASSERT_EQ(VtssSaveXlsx(sheet, xlsx.c_str()), VTSS_OK);
    FILE *f = std::fopen(csv.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char bytes[256] = "";
    size_t n = std::fread(bytes, 1, sizeof bytes - 1, f);
    std::fclose(f);
    // Each row starts with its row heading, empty here, and the heading row starts with an empty
    // corner; the comma-and-quotes cell is quoted with its quotes doubled, "12.50" was stored as
    // the number 12.5, "1E5" is written quoted, and lines end in CR LF.
    EXPECT_EQ(std::string(bytes, n), ",Name,Amount\r\n,\"Malm\xF6, \"\"quoted\"\"\",12.5\r\n,\"1E5\",x\r\n");

    // Loaded into a second sheet and copied out, the cells are the table's.
    int32_t other = VtssNewSheet();
    // Loading into a second sheet restores the heading row as well as the cells.
    ASSERT_EQ(VtssLoadCsv(other, csv.c_str()), VTSS_OK);
    EXPECT_EQ(take(VTSSGET(other, 0, 2)), "Amount");
    back = ITABCOPYFROMVTSS(other);
    EXPECT_EQ(take(ITABGET(back, 1, 1)), "Malm\xF6, \"quoted\"");
    EXPECT_EQ(take(ITABGET(back, 1, 2)), "12.5");
    EXPECT_EQ(take(ITABGET(back, 2, 1)), "1E5");
    EXPECT_EQ(take(ITABGET(back, 2, 2)), "x");
    VtssFreeSheet(other);

    // An unknown sheet and folders that do not exist: save and load answer with their own
    // statuses.
    EXPECT_EQ(VtssSaveCsv(0x7654321, csv.c_str()), VTSS_ERROR_SHEET);
    EXPECT_EQ(VtssSaveXlsx(sheet, "/nonexistent-folder/x.xlsx"), VTSS_ERROR_FILE);
    EXPECT_EQ(VtssLoadCsv(sheet, "/nonexistent-folder/x.csv"), VTSS_ERROR_FILE);
    std::remove(csv.c_str());
    std::remove(xlsx.c_str());
}

TEST_F(BridgeExports, BrokenCsvFilesAreRefused)
{
    const std::string path = testing::TempDir() + "/bridge_broken.csv";
    VTSSPUT(sheet, 1, 1, "kept");
    // The sheet is set to three columns, so a file with four is refused.
    auto setColumns = reinterpret_cast<VtssSetCountProc>(VtssProcByOrdinal(VTSS_SET_COLUMNS));
    setColumns(sheet, 3);
    struct Case {
        const char *content;
        int16_t status;
        const char *cell11;  // sheet cell (1, 1) afterwards
    } cases[] = {
        {",a,b\r\n,\"open quote\r\n", VTSS_ERROR_FILE, "kept"},
        {",a,b,c,d\n,1,2,3,4\n", VTSS_ERROR_FILE, "kept"},  // four columns in a sheet of three
        {"", VTSS_OK, ""},                                   // an empty file empties the sheet
        {"corner\nrow 1,\"x\"\"y\",2e3\n", VTSS_OK, "x\"y"},
        {",\n,-.5\n", VTSS_OK, "-0.5"},
    };
    // Each case writes a file and loads it into the same sheet; a refused load leaves "kept" in
    // cell (1, 1), and an accepted one replaces it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content);
        FILE *f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(c.content, f);
        std::fclose(f);
        EXPECT_EQ(VtssLoadCsv(sheet, path.c_str()), c.status);
        EXPECT_EQ(cellText(1, 1), c.cell11);
    }
    // After the last case, cell (1, 1) holds -0.5 as a number, not as text.
    EXPECT_EQ(cellType(1, 1), VTSS_TYPE_NUMBER);
    std::remove(path.c_str());
}

}  // namespace
