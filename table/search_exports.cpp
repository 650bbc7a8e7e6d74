// Exports that find a line by the text of one column.
#include "host/frame.h"
#include "koltra.h"
#include "table/table.h"
#include "table/table_frame.h"

using namespace koltra;

extern "C" {

int16_t ITABFIND(KoltraTable h, const char *text, int16_t first, int16_t column, int16_t rule)
{
    return frame::onTable(h, [&](Table &t) -> int16_t {
        // A text that does not fit gives 0, the same result as finding no line.
        if (!frame::textsFit({text}))
            return 0;
        // The signed arguments are reinterpreted as unsigned, so a negative first or column
        // arrives as a large value; findLine returns 0 when no line matches.
        return static_cast<int16_t>(t.findLine(String::fromText(text), static_cast<uint16_t>(first),
                                               static_cast<uint16_t>(column), static_cast<uint16_t>(rule)));
    });
}

int16_t ITABFINDGE(KoltraTable h, const char *text, int16_t column)
{
    return frame::onTable(h, [&](Table &t) -> int16_t {
        if (!frame::textsFit({text}))
            return 0;
        // The found flag is not asked for; an empty table gives 1, and a text above every cell
        // gives lines + 1.
        return static_cast<int16_t>(t.findGreaterOrEqual(String::fromText(text), static_cast<uint16_t>(column)));
    });
}

}  // extern "C"
