// The export that shows a table in a grid control.
#include "host/frame.h"
#include "koltra.h"
#include "table/grid_copy.h"
#include "table/table_frame.h"

using namespace koltra;

extern "C" {

int16_t ITABCOPYTOGRID(KoltraTable h, int32_t window)
{
    // Only the low 16 bits name the grid's window.
    return frame::onTable(h, [&](Table &t) { return copyTableToGrid(t, static_cast<uint16_t>(window & 0xFFFF)); });
}

}  // extern "C"
