// Binding to the spreadsheet DLL. KOLTRAVTSS names libvtssdll.so as a needed library, so
// the loader refuses to load the bridge without it, naming the missing library; once
// loaded, the bridge finds the DLL through the loader's search path (a program may put
// its own DLL with the same lookup first there) and takes each operation by ordinal.
#include <dlfcn.h>

#include <cstdio>

#include "bridge/vtss.h"

namespace koltra::bridge {

namespace {

constexpr const char *kLibrary = "libvtssdll.so";

template <class Proc>
void bind(void *(*lookup)(uint16_t), uint16_t ordinal, Proc &slot)
{
    slot = reinterpret_cast<Proc>(lookup(ordinal));
    if (!slot)
        std::fprintf(stderr, "KOLTRAVTSS: %s has no operation with ordinal %u\n", kLibrary, ordinal);
}

Vtss load()
{
    Vtss v;
    void *library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "KOLTRAVTSS: cannot load %s: %s\n", kLibrary, dlerror());
        return v;
    }
    auto lookup = reinterpret_cast<void *(*)(uint16_t)>(dlsym(library, "VtssProcByOrdinal"));
    if (!lookup) {
        std::fprintf(stderr, "KOLTRAVTSS: %s has no VtssProcByOrdinal\n", kLibrary);
        return v;
    }
    bind(lookup, VTSS_GET_LAST_COLUMN, v.lastColumn);
    bind(lookup, VTSS_GET_LAST_ROW, v.lastRow);
    bind(lookup, VTSS_GET_NUMBER, v.getNumber);
    bind(lookup, VTSS_GET_TEXT, v.getText);
    bind(lookup, VTSS_GET_TYPE, v.getType);
    bind(lookup, VTSS_SET_COLUMN_HEADING, v.setColumnHeading);
    bind(lookup, VTSS_SET_COLUMN_WIDTH, v.setColumnWidth);
    bind(lookup, VTSS_SET_COLUMNS, v.setColumns);
    bind(lookup, VTSS_SET_ROWS, v.setRows);
    bind(lookup, VTSS_SET_NUMBER, v.setNumber);
    bind(lookup, VTSS_SET_ROW_HEADING, v.setRowHeading);
    bind(lookup, VTSS_SET_TEXT, v.setText);
    bind(lookup, VTSS_SET_CORNER_HEADING, v.setCorner);
    bind(lookup, VTSS_SET_READY, v.setReady);
    bind(lookup, VTSS_GET_ROW_HEADING, v.getRowHeading);
    bind(lookup, VTSS_GET_COLUMN_HEADING, v.getColumnHeading);
    bind(lookup, VTSS_GET_CORNER_HEADING, v.getCorner);
    // The handle is kept for the life of the process: the operations stay bound.
    return v;
}

// Bound while the library loads, before any export can run.
const Vtss bound = load();

}  // namespace

const Vtss &vtss() { return bound; }

}  // namespace koltra::bridge
