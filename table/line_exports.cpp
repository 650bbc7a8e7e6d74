// Exports that insert, remove and blank lines and copy lines between tables.
#include "host/frame.h"
#include "koltra.h"
#include "table/table.h"
#include "table/table_frame.h"

using namespace koltra;

namespace {

// 1 when the lines went in; otherwise runtime error 51 and the table is unchanged.
int16_t insertOrRaise(Table &t, int16_t line, int16_t count)
{
    // The signed arguments are taken as unsigned, so a negative line such as -1 reaches
    // insertLines as 65535 and is checked as that line number.
    if (t.insertLines(static_cast<uint16_t>(line), static_cast<uint16_t>(count)))
        return 1;
    frame::raise(frame::kErrorInsertFailed);
    return 0;
}

}  // namespace

extern "C" {

int16_t ITABINSERTLINE(KoltraTable h, int16_t line)
{
    // The line may be from 1 to the line count + 1; the last value appends.
    return frame::onTable(h, [&](Table &t) { return insertOrRaise(t, line, 1); });
}

int16_t ITABINSERTLINES(KoltraTable h, int16_t line, int16_t count)
{
    return frame::onTable(h, [&](Table &t) { return insertOrRaise(t, line, count); });
}

void ITABREMOVELINE(KoltraTable h, int16_t line)
{
    frame::onTable(h, [&](Table &t) { t.removeLines(static_cast<uint16_t>(line), 1); });
}

void ITABREMOVELINES(KoltraTable h, int16_t first, int16_t count)
{
    // A count of 0 removes from `first` to the last line, as does a count running past the end; a
    // negative count, seen as unsigned, runs past it too.
    frame::onTable(h, [&](Table &t) { t.removeLines(static_cast<uint16_t>(first), static_cast<uint16_t>(count)); });
}

void ITABBLANKLINE(KoltraTable h, int16_t line)
{
    // The line's block is freed and its slot nulled, so the line count stays and every cell of it
    // reads empty.
    frame::onTable(h, [&](Table &t) { t.blankLines(static_cast<uint16_t>(line), 1); });
}

void ITABBLANKLINES(KoltraTable h, int16_t first, int16_t count)
{
    frame::onTable(h, [&](Table &t) { t.blankLines(static_cast<uint16_t>(first), static_cast<uint16_t>(count)); });
}

int16_t ITABCOPY(KoltraTable source, int16_t sourceFirst, KoltraTable destination, int16_t first, int16_t count)
{
    // The destination is looked up inside the source's callback. copyLines' result is narrowed to
    // 16 bits for the caller.
    return frame::onTable(source, [&](Table &from) {
        return frame::onTable(destination, [&](Table &to) {
            return static_cast<int16_t>(to.copyLines(from, static_cast<uint16_t>(sourceFirst),
                                                     static_cast<uint16_t>(first), static_cast<uint16_t>(count)));
        });
    });
}

}  // extern "C"
