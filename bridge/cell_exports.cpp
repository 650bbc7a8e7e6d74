// Exports that read and write one sheet cell or heading, and the stopwatch switch.
#include <cstring>

#include "bridge/busy.h"
#include "bridge/vtss.h"
#include "host/frame.h"
#include "koltravtss.h"

using namespace koltra;
using namespace koltra::bridge;

extern "C" {

int16_t VTSSPUT(int32_t sheet, int16_t row, int16_t column, const char *text)
{
    // Row and column are reinterpreted as unsigned, so a negative one such as -1 counts as nonzero
    // (65535) and selects a cell or heading, not the corner.
    return frame::guarded([&]() -> int16_t {
        const Vtss &v = vtss();
        // A null text is written as an empty one, so the DLL is never handed a null pointer.
        const char *t = text ? text : "";
        const auto r = static_cast<uint16_t>(row), c = static_cast<uint16_t>(column);
        // Both nonzero writes a cell; only the column a column heading; only the row a row
        // heading; neither the corner.
        if (r && c)
            return call(v.setText, sheet, r, c, t);
        if (c)
            return call(v.setColumnHeading, sheet, c, t);
        if (r)
            return call(v.setRowHeading, sheet, r, t);
        return call(v.setCorner, sheet, t);
    });
}

HostString VTSSGET(int32_t sheet, int16_t row, int16_t column)
{
    return frame::guarded([&] {
        const Vtss &v = vtss();
        // Zero-filled so a DLL that writes nothing gives an empty result; byte 255 is outside the
        // size passed and stays 0.
        char buffer[256] = "";
        const auto r = static_cast<uint16_t>(row), c = static_cast<uint16_t>(column);
        constexpr uint16_t size = 255;
        if (r && c)
            call(v.getText, sheet, r, c, buffer, size);
        else if (r)
            call(v.getRowHeading, sheet, r, buffer, size);
        else if (c)
            call(v.getColumnHeading, sheet, c, buffer, size);
        else
            call(v.getCorner, sheet, buffer, size);
        // At most 254 bytes, whatever the DLL wrote into its 255.
        return frame::newHostString(std::string_view(buffer, strnlen(buffer, size - 1)));
    });
}

// Gives back the flag it was given; 0 stops progress steps from animating and from pumping
// messages.
int16_t ITABVTSSCLOCK(int16_t flag) { return setClockCursor(flag); }

}  // extern "C"
