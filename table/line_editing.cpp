// Inserting, removing and blanking lines. These work on the slot array alone: a line
// moves as its 4-byte slot, never cell by cell. Growth leaves 16 spare slots behind
// the last line, so a run of appends replaces the array only once every 17 calls.
//
// The slot array always holds exactly lines + 1 + spareSlots entries (the heap needs
// that size back when the array is freed), and at most 65536 of them, so that the
// 16-bit spare count can absorb every line a removal gives back. Its spare slots may
// lie on both sides of the slots in use: a removal or insertion near the top moves the
// few slots above it and shifts where slot 0 starts, instead of moving every slot
// below it, so that working at either end of a long table costs the same. Every slot
// not in use is null. A removal that leaves most slots spare gives their room back.
#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "table/line_block.h"
#include "table/table.h"

namespace koltra {

namespace {

constexpr uint32_t kGrowthSpare = 16;
constexpr uint32_t kMaxSlots = Table::kMaxLines + 1;

void moveSlots(String **to, String **from, uint32_t count)
{
    if (count > 0)
        std::memmove(to, from, count * sizeof(String *));
}

void clearSlots(String **first, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        first[i] = nullptr;
}

}  // namespace

void Table::packSlots()
{
    if (!lineSlots_ || frontSlots_ == 0)
        return;
    String **block = slotBlock();
    const uint32_t inUse = uint32_t(lines_) + 1;
    moveSlots(block, lineSlots_, inUse);
    clearSlots(block + inUse, frontSlots_);
    lineSlots_ = block;
    frontSlots_ = 0;
}

bool Table::insertLines(uint16_t at, uint16_t n)
{
    const uint32_t lines = lines_;
    if (at == 0 || uint32_t(at) - 1 > lines || n == 0 || lines + n > kMaxLines)
        return false;
    const uint32_t m = lines - at + 1;  // slots from line `at` to the last line

    if (lineSlots_ && spareSlots_ >= n) {
        const uint32_t behind = uint32_t(spareSlots_) - frontSlots_;
        if (frontSlots_ >= n && (at <= m || behind < n)) {
            // Slots 0 to at - 1 move up into the spare slots before them.
            moveSlots(lineSlots_ - n, lineSlots_, at);
            lineSlots_ -= n;
            frontSlots_ = static_cast<uint16_t>(frontSlots_ - n);
        } else {
            if (behind < n)
                packSlots();
            moveSlots(lineSlots_ + at + n, lineSlots_ + at, m);
        }
        clearSlots(lineSlots_ + at, n);
        spareSlots_ = static_cast<uint16_t>(spareSlots_ - n);
        lines_ = static_cast<uint16_t>(lines + n);
        return true;
    }

    // A larger array with 16 spare slots, fewer only where the slot limit comes first.
    // The heap may grow the array where it lies, so that a long run of appends does not
    // copy every slot again each 17 lines.
    const uint32_t newLines = lines + n;
    const uint32_t spare = std::min(kGrowthSpare, kMaxSlots - 1 - newLines);
    const size_t bytes = slotArrayBytes(newLines, spare);
    String **slots;
    if (lineSlots_) {
        packSlots();
        slots = static_cast<String **>(FarRealloc(lineSlots_, slotArrayBytes(lines, spareSlots_), bytes));
        if (!slots)
            return false;
        moveSlots(slots + at + n, slots + at, m);
        clearSlots(slots + at, n);
        clearSlots(slots + newLines + 1, spare);
    } else {
        slots = static_cast<String **>(FarAlloc(bytes));
        if (!slots)
            return false;
        clearSlots(slots, newLines + 1 + spare);
    }
    lineSlots_ = slots;
    lines_ = static_cast<uint16_t>(newLines);
    spareSlots_ = static_cast<uint16_t>(spare);
    return true;
}

namespace {

// The lines a removal or blanking covers: none when `from` is past the end; a count of
// 0 or one running past the end reaches to the last line.
uint32_t clampedCount(uint32_t from, uint32_t n, uint32_t lines)
{
    if (from > lines)
        return 0;
    if (n == 0 || from + n - 1 > lines)
        n = lines - from + 1;
    return n;
}

void freeLines(String **first, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        lineblock::free(first[i]);
        first[i] = nullptr;
    }
}

}  // namespace

void Table::removeLines(uint16_t from, uint16_t n)
{
    if (!lineSlots_)
        return;
    const uint32_t lines = lines_;
    const uint32_t count = clampedCount(from, n, lines);
    if (count == 0)
        return;
    freeLines(lineSlots_ + from, count);
    if (count == lines + 1) {
        // Every line from line 0 on: the count cannot go below 0, so line 0 stays,
        // blanked, and the other slots become spare.
        spareSlots_ = static_cast<uint16_t>(spareSlots_ + lines);
        lines_ = 0;
        return;
    }
    const uint32_t newLines = lines - count;
    const uint32_t below = newLines - from + 1;  // lines after the removed ones
    if (from < below) {
        // Slots 0 to from - 1 move down over the removed ones; slot 0 starts later.
        moveSlots(lineSlots_ + count, lineSlots_, from);
        clearSlots(lineSlots_, std::min(count, uint32_t(from)));
        lineSlots_ += count;
        frontSlots_ = static_cast<uint16_t>(frontSlots_ + count);
    } else {
        moveSlots(lineSlots_ + from, lineSlots_ + from + count, below);
        clearSlots(lineSlots_ + newLines + 1, count);
    }
    lines_ = static_cast<uint16_t>(newLines);
    spareSlots_ = static_cast<uint16_t>(spareSlots_ + count);
    shrinkSlots();
}

void Table::shrinkSlots()
{
    // A table cut down to a few of its lines (the lines that match, kept after a read)
    // gives back the room of the others, once they far outnumber its own; the array
    // then halves at least, so a run of removals replaces it a few times only.
    constexpr uint32_t kKeptSpare = 256;
    const uint32_t inUse = uint32_t(lines_) + 1;
    if (spareSlots_ < kKeptSpare || spareSlots_ < 3 * inUse)
        return;
    const uint32_t spare = std::min(kGrowthSpare, kMaxSlots - inUse);
    packSlots();
    // A refused array leaves the larger one, which serves as well.
    auto *slots = static_cast<String **>(
        FarRealloc(lineSlots_, slotArrayBytes(lines_, spareSlots_), slotArrayBytes(lines_, spare)));
    if (!slots)
        return;
    lineSlots_ = slots;
    spareSlots_ = static_cast<uint16_t>(spare);
    // The lines left are scattered among the room the removed ones freed, one in a
    // page or so: moved together, they free those pages for the system.
    for (uint32_t l = 0; l < inUse; ++l)
        lineSlots_[l] = lineblock::moved(lineSlots_[l]);
}

void Table::blankLines(uint16_t from, uint16_t n)
{
    if (!lineSlots_)
        return;
    freeLines(lineSlots_ + from, clampedCount(from, n, lines_));
}

}  // namespace koltra
