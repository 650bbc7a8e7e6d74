// Exports that make tables from a text cut at a separator and from the environment.
#include "host/frame.h"
#include "koltra.h"
#include "table/new_table.h"
#include "table/split.h"
#include "table/table.h"
#include "table/table_frame.h"

using namespace koltra;

extern "C" {

KoltraTable ITABFROMSTRING(const char *text, const char *separator)
{
    return frame::withTexts({text, separator}, [&]() -> KoltraTable {
        NewTable t;
        if (!t.get())
            return nullptr;
        const uint8_t s = separator ? static_cast<uint8_t>(separator[0]) : 0;
        splitTextIntoTable(frame::textArg(text), s, *t);
        return frame::handle(t.release());
    });
}

KoltraTable ITABENVLIST(void)
{
    return frame::guarded([&]() -> KoltraTable {
        NewTable t;
        if (!t.get())
            return nullptr;
        readEnvironment(*t);
        return frame::handle(t.release());
    });
}

KoltraTable ITABENVSTRING(const char *name)
{
    return frame::withTexts({name}, [&]() -> KoltraTable {
        // The environment goes into a table of this call's own, gone when it returns.
        Table environment;
        readEnvironment(environment);
        const uint16_t line = environment.findLine(String::fromText(name), 1, 1, Table::kFindEqual);
        if (line == 0)
            return nullptr;
        NewTable t;
        if (!t.get())
            return nullptr;
        splitTextIntoTable(environment.cellText(line, 2), ';', *t);
        // Every element names a folder: each ends in a backslash, an empty one included.
        for (uint32_t i = 1; i <= t->lines(); ++i) {
            const auto l = static_cast<uint16_t>(i);
            const std::string_view cell = t->cellText(l, 1);
            if (cell.empty() || cell.back() != '\\')
                t->putCell(l, 1, String::fromView(cell) + '\\');
        }
        return frame::handle(t.release());
    });
}

}  // extern "C"
