// Exports that read tables from files and write them back, under the wait cursor
// while reading.
#include "host/frame.h"
#include "koltra.h"
#include "table/directory_listing.h"
#include "table/file_reader.h"
#include "table/file_writer.h"
#include "table/new_table.h"
#include "table/table.h"
#include "table/table_frame.h"
#include "table/wait_cursor.h"

using namespace koltra;

namespace {

// Strip mode 3 (both ends), as the fixed-record reader has always used it.
constexpr int16_t kStripBothEnds = 0x300;

// A new table filled by `read`; 0, with no table left behind, when it got no lines.
template <class Read>
KoltraTable readIntoNewTable(Read &&read)
{
    WaitCursor wait;
    NewTable t;
    if (!t.get())
        return nullptr;
    read(*t);
    if (t->lines() == 0)
        return nullptr;
    return frame::handle(t.release());
}

}  // namespace

extern "C" {

KoltraTable ITABREAD(const char *fileName, int16_t mode, int16_t opt)
{
    return frame::withTexts({fileName}, [&] {
        return readIntoNewTable([&](Table &t) {
            // A negative mode makes FileName a pattern and Opt a listing mode.
            if (mode < 0)
                ListDirectory(String::fromText(fileName), opt, t);
            else
                readTextFile(fileName, mode, opt, t);
        });
    });
}

KoltraTable ITABREADFMT(const char *fileName, const char *columnTemplate, int16_t opt)
{
    return frame::withTexts({fileName, columnTemplate}, [&] {
        return readIntoNewTable([&](Table &t) { readTemplateFile(fileName, frame::textArg(columnTemplate), opt, t); });
    });
}

KoltraTable ITABREADFIXEDRECLENFILE(const char *fileName, const char *columnTemplate)
{
    return ITABREADFMT(fileName, columnTemplate, kStripBothEnds);
}

int16_t ITABWRITE(KoltraTable table, const char *fileName, int16_t mode, int16_t)
{
    // A dead handle must not read as success (0): nothing was written.
    if (!frame::tableOrRaise(table))
        return -1;
    return frame::onTable(table, [&](Table &t) { return writeTableFile(fileName, mode, t); });
}

}  // extern "C"
