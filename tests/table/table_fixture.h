// Helpers for the table unit tests: filling a column from a list and reading a table
// back as text, with unallocated lines shown as "~".
#ifndef KOLTRA_TESTS_TABLE_TABLE_FIXTURE_H
#define KOLTRA_TESTS_TABLE_TABLE_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/table.h"

namespace table_fixture {

// Puts texts into lines 1.. of a column; a null entry leaves the line unallocated.
inline void fillColumn(koltra::Table &t, uint16_t column, const std::vector<const char *> &texts)
{
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i])
            t.putCell(static_cast<uint16_t>(i + 1), column, texts[i]);
}

// Lines first..lines() of a column joined by spaces; "~" for an unallocated line.
inline std::string column(const koltra::Table &t, uint16_t c, uint16_t first = 1)
{
    std::string out;
    for (uint32_t l = first; l <= t.lines(); ++l) {
        if (l > first)
            out += ' ';
        out += t.line(static_cast<uint16_t>(l)) ? std::string(t.cellText(static_cast<uint16_t>(l), c)) : "~";
    }
    return out;
}

// Every spare slot, before slot 0 or after the last line, must be null, and the array
// must hold exactly lines + 1 + spareSlots slots (the sanitizer build's heap checks the
// size on free).
inline void expectSpareSlotsNull(const koltra::Table &t)
{
    if (!t.hasSlots())
        return;
    ASSERT_LE(t.frontSlots(), t.spareSlots());
    for (int32_t s = -int32_t(t.frontSlots()); s < 0; ++s)
        ASSERT_EQ(t.slots()[s], nullptr) << "slot " << s;
    const uint32_t behind = uint32_t(t.spareSlots()) - t.frontSlots();
    for (uint32_t s = uint32_t(t.lines()) + 1; s <= uint32_t(t.lines()) + behind; ++s)
        ASSERT_EQ(t.slots()[s], nullptr) << "slot " << s;
}

}  // namespace table_fixture

#endif
