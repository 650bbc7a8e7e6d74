// The spreadsheet DLL's operations as the bridge imports them: bound by ordinal when the
// library loads (binding.cpp). Every call gives the operation's 16-bit status; an
// operation the loaded DLL lacks gives kMissing and does nothing.
#ifndef KOLTRA_BRIDGE_VTSS_H
#define KOLTRA_BRIDGE_VTSS_H

#include <cstdint>

#include "vtssdll.h"

namespace koltra::bridge {

struct Vtss {
    static constexpr int16_t kMissing = -1;

    VtssGetExtentProc lastColumn = nullptr;          // 82
    VtssGetExtentProc lastRow = nullptr;             // 84
    VtssGetNumberProc getNumber = nullptr;           // 90
    VtssGetTextProc getText = nullptr;               // 122
    VtssGetTypeProc getType = nullptr;               // 125
    VtssSetHeadingProc setColumnHeading = nullptr;   // 160
    VtssSetColumnWidthProc setColumnWidth = nullptr; // 161
    VtssSetCountProc setColumns = nullptr;           // 182
    VtssSetCountProc setRows = nullptr;              // 183
    VtssSetNumberProc setNumber = nullptr;           // 186
    VtssSetHeadingProc setRowHeading = nullptr;      // 211
    VtssSetTextProc setText = nullptr;               // 224
    VtssSetCornerHeadingProc setCorner = nullptr;    // 226
    VtssSetReadyProc setReady = nullptr;             // 227
    VtssGetHeadingProc getRowHeading = nullptr;      // 296
    VtssGetHeadingProc getColumnHeading = nullptr;   // 297
    VtssGetCornerHeadingProc getCorner = nullptr;    // 309
};

// The operations bound at load.
const Vtss &vtss();

// Calls an operation, or gives kMissing when the DLL lacks it.
template <class Proc, class... Args>
int16_t call(Proc proc, Args... args)
{
    return proc ? proc(args...) : Vtss::kMissing;
}

}  // namespace koltra::bridge

#endif
