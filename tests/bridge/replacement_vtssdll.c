/* A program's own spreadsheet DLL with the same lookup, for the test that puts it first
   on the loader's path: it offers only the cell-text operation (224), which answers
   with a status no real sheet gives. */
#include <stddef.h>
#include <stdint.h>

enum { kMarkerStatus = 4242 };

static int16_t setText(int32_t sheet, uint16_t row, uint16_t column, const char *text)
{
    (void)sheet, (void)row, (void)column, (void)text;
    return kMarkerStatus;
}

__attribute__((visibility("default"))) void *VtssProcByOrdinal(uint16_t ordinal)
{
    return ordinal == 224 ? (void *)setText : NULL;
}
