// The export that lists a folder into a new table, under the wait cursor.
#include "host/frame.h"
#include "koltra.h"
#include "table/directory_listing.h"
#include "table/table.h"
#include "table/table_frame.h"
#include "table/wait_cursor.h"

using namespace koltra;

extern "C" {

KoltraTable ITABDIR(const char *pattern, int16_t, int16_t mode)
{
    return frame::withTexts({pattern}, [&]() -> KoltraTable {
        WaitCursor wait;
        Table *t = Table::create();
        if (!t)
            return nullptr;
        bool complete = true;
        ListDirectory(String::fromText(pattern), mode, *t, &complete);
        // A listing short of a line or a text would pass for another folder's, and the
        // frame drops a result made after a refusal: no table, and none left behind.
        if (!complete || frame::refused()) {
            Table::destroy(t);
            return nullptr;
        }
        return frame::handle(t);
    });
}

}  // extern "C"
