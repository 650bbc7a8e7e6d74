// The sort comparator's preparation and the library's active comparator.
#include "table/sort_comparator.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>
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
// when it has none, and a buffer for the key when column 0's cannot hold it. The key
// itself waits in the staging text.
struct StagedKey {
    String *block = nullptr;   // a new line block, until the line takes it
    char *buffer = nullptr;    // a buffer of length + 1 bytes, until column 0 takes it
    uint32_t offset = 0;       // where the key starts in the staging text
    uint16_t length = 0;
    bool ownBuffer = false;    // false: column 0's buffer takes the key in place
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
            if (items_[i].buffer)
                FarFree(items_[i].buffer, size_t(items_[i].length) + 1);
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
                    __builtin_prefetch(lineblock::cell(next, keyColumn).data());
            if (cells) {
                const String &key = lineblock::cell(cells, keyColumn);
                if (std::memchr(key.data(), 0, size_t(key.length())))
                    zeroFree_ = false;
            }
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
// (a line without its key would be misplaced). The first builds every key into one
// staging text and allocates all that the keys need, and touches nothing in the
// table; the second, which cannot fail, writes them.
bool SortComparator::storeKeys(Table &table, bool descending, uint16_t keyColumn)
{
    const uint32_t lines = table.lines();
    StagedKeys staged(lines);
    if (!staged)
        return false;
    SmartKeyBuilder keys;
    std::vector<char> text;
    text.reserve(size_t(lines) * 24);
    for (uint32_t line = 1; line <= lines; ++line) {
        const auto l = static_cast<uint16_t>(line);
        // Line blocks and their texts lie scattered on the heap: start fetching the
        // coming lines' blocks, and the key cells of those already fetched, while this
        // key is built.
        if (line + 16 <= lines)
            __builtin_prefetch(table.line(static_cast<uint16_t>(line + 16)));
        if (line + 8 <= lines)
            if (const String *next = table.line(static_cast<uint16_t>(line + 8)); next && keyColumn <= table.columns())
                __builtin_prefetch(lineblock::cell(next, keyColumn).data());
        const std::string_view key = keys.build(table.cellText(l, keyColumn), l, descending);
        StagedKey &s = staged[line - 1];
        s.offset = static_cast<uint32_t>(text.size());
        s.length = static_cast<uint16_t>(key.size());
        text.insert(text.end(), key.begin(), key.end());
        const String *cells = table.line(l);
        if (!cells) {
            s.block = lineblock::make(1);  // column 0, for the key
            if (!s.block)
                return false;
        }
        s.ownBuffer = !cells || key.size() > size_t(cells[0].capacity());
    }
    for (uint32_t i = 0; i < lines; ++i) {
        StagedKey &s = staged[i];
        if (s.ownBuffer && !(s.buffer = String::allocateExact(s.length)))
            return false;
    }

    String **slots = table.slots();
    for (uint32_t line = 1; line <= lines; ++line) {
        if (line + 16 <= lines)
            __builtin_prefetch(slots[line + 16], 1);
        StagedKey &s = staged[line - 1];
        if (s.block) {
            slots[line] = s.block;
            s.block = nullptr;
        }
        String &cell = slots[line][0];
        const std::string_view key(text.data() + s.offset, s.length);
        if (s.ownBuffer) {
            std::memcpy(s.buffer, key.data(), key.size());
            s.buffer[key.size()] = 0;
            cell.release();
            cell.adoptExact(s.buffer, s.length);
            s.buffer = nullptr;
        } else {
            cell.assignBytes(key.data(), static_cast<int>(key.size()));
        }
        if (entries_)
            entries_[line - 1] = entryOf(key, cell.data(), line - 1);
    }
    return true;
}

void SortComparator::finish(Table &) {}

}  // namespace koltra
