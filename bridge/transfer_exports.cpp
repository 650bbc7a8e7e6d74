// Exports that copy tables into sheets and sheets into tables, under the busy state.
#include "bridge/busy.h"
#include "bridge/transfer.h"
#include "host/frame.h"
#include "koltravtss.h"
#include "table/table_frame.h"

using namespace koltra;
using namespace koltra::bridge;

namespace {

constexpr uint32_t kSteps = 8;

void toSheet(KoltraTable h, int32_t sheet, uint32_t options, BusyCursor cursor)
{
    frame::onTable(h, [&](Table &t) {
        BusyScope busy(cursor);
        // A window procedure run at a step deleted the table: as for a dead handle.
        if (!copyTableToSheet(sheet, options, progressStep, t, h))
            frame::raise(frame::kErrorBadHandle);
    });
}

}  // namespace

extern "C" {

void ITABCOPYTOVTSS(KoltraTable table, int32_t sheet)
{
    toSheet(table, sheet, kNumbers | kWidths | kTitles | kSteps,
            clockCursorEnabled() ? BusyCursor::kStopwatch : BusyCursor::kHourglass);
}

void ITABCOPYDATATOVTSS(KoltraTable table, int32_t sheet)
{
    toSheet(table, sheet, kNumbers | kWidths | kSteps, BusyCursor::kStopwatch);
}

void ITABTOVTSS(KoltraTable table, int32_t sheet, int32_t options)
{
    // The steps are added to the whole 32-bit value: a step count that overflows its
    // 16 bits carries into the flags.
    toSheet(table, sheet, static_cast<uint32_t>(options) + kSteps, BusyCursor::kStopwatch);
}

KoltraTable ITABCOPYFROMVTSS(int32_t sheet)
{
    return frame::guarded([&]() -> KoltraTable {
        BusyScope busy(BusyCursor::kStopwatch);
        Table *t = Table::create();
        if (!t)
            return nullptr;
        copySheetToTable(sheet, kSteps, progressStep, *t);
        return frame::handle(t);
    });
}

int16_t ITABSETMAXDECIMALSFROMVTSS(int16_t decimals) { return setMaxDecimalsFromSheet(decimals); }

}  // extern "C"
