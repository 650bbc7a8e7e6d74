// The sort comparator's preparation and the library's active comparator.
#include "table/sort_comparator.h"

#include "table/smart_key.h"
#include "table/table.h"

namespace koltra {

namespace detail {
SortComparator *active = nullptr;
}

ActiveComparatorScope::ActiveComparatorScope(SortComparator &comparator) : previous_(detail::active)
{
    detail::active = &comparator;
}

ActiveComparatorScope::~ActiveComparatorScope() { detail::active = previous_; }

void SortComparator::prepare(Table &table, uint16_t mode, uint16_t keyColumn)
{
    mode_ = mode;
    const uint32_t lines = table.lines();
    if (mode & kSortFast) {
        keyColumn_ = keyColumn;
        if (entries_)
            for (uint32_t line = 1; line <= lines; ++line)
                entries_[line - 1] = entryFor(table.line(static_cast<uint16_t>(line)), line - 1);
        return;
    }
    keyColumn_ = 0;
    const bool descending = (mode & kSortDescending) != 0;
    SmartKeyBuilder keys;
    for (uint32_t line = 1; line <= lines; ++line) {
        const auto l = static_cast<uint16_t>(line);
        // Line blocks and their texts lie scattered on the heap: start fetching the
        // next lines' cells while this key is built.
        if (line + 2 <= lines)
            __builtin_prefetch(table.line(static_cast<uint16_t>(line + 2)));
        if (line + 1 <= lines)
            if (const String *next = table.line(static_cast<uint16_t>(line + 1)); next && keyColumn <= table.columns())
                __builtin_prefetch(next[keyColumn].data());
        // The key is complete in the builder's buffer before column 0 is written, so
        // sorting by column 0 itself is safe. A line whose block is refused keeps what
        // it held and is sorted by that.
        table.putCell(l, 0, keys.build(table.cellText(l, keyColumn), l, descending));
        if (entries_)
            entries_[line - 1] = entryFor(table.line(l), line - 1);
    }
}

void SortComparator::finish(Table &) {}

}  // namespace koltra
