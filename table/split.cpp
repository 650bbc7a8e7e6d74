// Splitting a text at a separator, and the environment, into tables.
#include "table/split.h"

#include <cstring>

#include "platform/environment.h"
#include "text/fields.h"

namespace koltra {

void splitTextIntoTable(std::string_view text, uint8_t separator, Table &table)
{
    if (text.size() > String::kMaxLength)
        text = text.substr(0, String::kMaxLength);
    if (text.empty()) {
        table.redimension(0, 0);
        return;
    }
    // The separator's code is the byte taken as unsigned: every occurrence counts,
    // never the run-collapsing form.
    const int16_t code = separator;
    // Fields are taken until, each counted with its separator, they cover the text, so
    // a text ending in the separator has no line for the empty field after it.
    uint32_t lines = 0;
    {
        FieldWalker walker(text, code, true);
        std::string_view field;
        for (size_t covered = 0; covered < text.size() && walker.next(field);) {
            covered += field.size() + 1;
            ++lines;
        }
    }
    table.redimension(static_cast<uint16_t>(lines), 1);
    FieldWalker walker(text, code, true);
    std::string_view field;
    for (uint32_t i = 1; i <= lines && walker.next(field); ++i)
        table.putCell(static_cast<uint16_t>(i), 1, unquotedField(field));
}

uint16_t readEnvironment(Table &table)
{
    const char *block = GetDOSEnvironment();
    uint32_t count = 0;
    for (const char *p = block; *p && count < Table::kMaxLines; p += std::strlen(p) + 1)
        ++count;
    table.redimension(static_cast<uint16_t>(count), 2);
    const char *p = block;
    for (uint32_t i = 1; i <= count; ++i, p += std::strlen(p) + 1) {
        table.putCell(static_cast<uint16_t>(i), 1, pickField(p, 1, '='));
        table.putCell(static_cast<uint16_t>(i), 2, pickFields(p, 2, 0, '='));
    }
    return table.lines();
}

}  // namespace koltra
