// The sort comparator's preparation and the library's active comparator.
#include "table/sort_comparator.h"

#include <cstring>
#include <new>
#include <utility>

#include "platform/platform.h"
#include "table/line_block.h"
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

namespace {

// What one line needs before its key can be written without allocating: a line block
// when it has none, and the key itself when column 0's buffer cannot hold it.
struct StagedKey {
    String key;               // empty when column 0's buffer takes the key in place
    String *block = nullptr;  // a new line block, until the line takes it
};

// The staged keys of lines 1..n, on the far heap; what no line took is freed with them.
class StagedKeys {
public:
    explicit StagedKeys(uint32_t n)
        : bytes_(sizeof(StagedKey) * n), items_(n ? static_cast<StagedKey *>(FarAlloc(bytes_)) : nullptr)
    {
        if (items_)
            for (uint32_t i = 0; i < n; ++i)
                new (items_ + i) StagedKey();
        count_ = items_ ? n : 0;
    }
    ~StagedKeys()
    {
        for (uint32_t i = 0; i < count_; ++i) {
            lineblock::free(items_[i].block);
            items_[i].~StagedKey();
        }
        FarFree(items_, bytes_);
    }
    StagedKeys(const StagedKeys &) = delete;
    StagedKeys &operator=(const StagedKeys &) = delete;

    explicit operator bool() const { return items_ != nullptr; }
    StagedKey &operator[](uint32_t i) const { return items_[i]; }

private:
    size_t bytes_;
    StagedKey *items_;
    uint32_t count_ = 0;
};

}  // namespace

bool SortComparator::prepare(Table &table, uint16_t mode, uint16_t keyColumn)
{
    mode_ = mode;
    const uint32_t lines = table.lines();
    if (mode & kSortFast) {
        keyColumn_ = keyColumn;
        zeroFree_ = true;
        for (uint32_t line = 1; line <= lines; ++line) {
            const String *cells = table.line(static_cast<uint16_t>(line));
            // Line blocks and their texts lie scattered on the heap: start fetching the
            // next lines' while this one is read.
            if (line + 4 <= lines)
                __builtin_prefetch(table.line(static_cast<uint16_t>(line + 4)));
            if (line + 2 <= lines)
                if (const String *next = table.line(static_cast<uint16_t>(line + 2)))
                    __builtin_prefetch(next[keyColumn].data());
            if (cells && std::memchr(cells[keyColumn].data(), 0, size_t(cells[keyColumn].length())))
                zeroFree_ = false;
            if (entries_)
                entries_[line - 1] = entryFor(cells, line - 1);
        }
        return true;
    }
    keyColumn_ = 0;
    zeroFree_ = false;
    return storeKeys(table, (mode & kSortDescending) != 0, keyColumn);
}

// Two passes, so that a refusal cannot leave some lines with a key and others without
// (a line without its key would be misplaced). The first allocates all that the keys
// need and touches nothing in the table; the second, which cannot fail, writes them.
bool SortComparator::storeKeys(Table &table, bool descending, uint16_t keyColumn)
{
    const uint32_t lines = table.lines();
    StagedKeys staged(lines);
    if (!staged)
        return false;
    SmartKeyBuilder keys;
    for (uint32_t line = 1; line <= lines; ++line) {
        const auto l = static_cast<uint16_t>(line);
        // Line blocks and their texts lie scattered on the heap: start fetching the
        // coming lines' blocks, and the key cells of those already fetched, while this
        // key is built.
        if (line + 8 <= lines)
            __builtin_prefetch(table.line(static_cast<uint16_t>(line + 8)));
        if (line + 4 <= lines)
            if (const String *next = table.line(static_cast<uint16_t>(line + 4)); next && keyColumn <= table.columns())
                __builtin_prefetch(next[keyColumn].data());
        const std::string_view key = keys.build(table.cellText(l, keyColumn), l, descending);
        StagedKey &s = staged[line - 1];
        const String *cells = table.line(l);
        if (!cells) {
            s.block = lineblock::make(uint32_t(table.columns()) + 1);
            if (!s.block)
                return false;
        }
        const char *stored;
        if (!cells || key.size() > size_t(cells[0].capacity())) {
            s.key = String::fromView(key);
            if (size_t(s.key.length()) != key.size())
                return false;
            stored = s.key.data();
        } else {
            stored = cells[0].data();  // the key is written there, in place
        }
        // The entry is made from the key while its bytes are at hand; they will lie
        // at `stored` once the second pass has written them.
        if (entries_)
            entries_[line - 1] = entryOf(key, stored, line - 1);
    }
    String **slots = table.slots();
    for (uint32_t line = 1; line <= lines; ++line) {
        const auto l = static_cast<uint16_t>(line);
        if (line + 8 <= lines)
            __builtin_prefetch(slots[line + 8], 1);
        StagedKey &s = staged[line - 1];
        if (s.block) {
            slots[line] = s.block;
            s.block = nullptr;
        }
        String &cell = slots[line][0];
        if (!s.key.empty()) {
            cell = std::move(s.key);
        } else {
            // The key fits the buffer column 0 already has. Only this line's cells are
            // read, and none of them has changed yet, so the key comes out as before.
            const std::string_view key = keys.build(table.cellText(l, keyColumn), l, descending);
            cell.assignBytes(key.data(), static_cast<int>(key.size()));
        }
    }
    return true;
}

void SortComparator::finish(Table &) {}

}  // namespace koltra
