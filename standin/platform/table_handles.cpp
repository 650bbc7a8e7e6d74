// Table handles: a slot array of live tables with a generation per slot, and the way
// back from a table to its slot.
//
// A handle holds the slot index in its low half and the generation in its high half.
// Generations start at 1, so no handle is 0. A slot whose generation would wrap is
// retired instead of reused, so that no handle can ever name a second table.
#include "platform/platform.h"

#include <cstdint>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

constexpr unsigned kIndexBits = sizeof(uintptr_t) * 4;
constexpr uintptr_t kIndexMask = (uintptr_t(1) << kIndexBits) - 1;
constexpr uintptr_t kLastGeneration = ~uintptr_t(0) >> kIndexBits;

struct Slot {
    void *table;
    uintptr_t generation;
};

struct Handles {
    std::vector<Slot> slots;
    std::vector<uintptr_t> freeSlots;
    // From a table to its slot: needed only when a handle is made or retired, never
    // to check one.
    std::unordered_map<const void *, uintptr_t> slotOf;
};

Handles &handles()
{
    static Handles h;
    return h;
}

// The slot array as FarTableOf reads it, on every export that takes a handle: plain
// values, constant-initialised, so the check needs neither the guard of handles()'s
// static nor the vector. Set again whenever the vector may have moved.
const Slot *liveSlots = nullptr;
uintptr_t liveSlotCount = 0;

void mirror(const Handles &h)
{
    liveSlots = h.slots.data();
    liveSlotCount = h.slots.size();
}

void *encode(uintptr_t index, uintptr_t generation)
{
    return reinterpret_cast<void *>((generation << kIndexBits) | index);
}

}  // namespace

extern "C" {

void *FarTableBorn(void *table)
{
    if (!table)
        return nullptr;
    Handles &h = handles();
    try {
        // Room first: once reserved, retiring a handle never needs memory, and a
        // refusal here leaves everything as it was.
        h.freeSlots.reserve(h.slots.size() + 1);
        if (h.freeSlots.empty()) {
            if (h.slots.size() > kIndexMask)
                return nullptr;
            h.slots.push_back(Slot{nullptr, 1});
            mirror(h);
            h.freeSlots.push_back(h.slots.size() - 1);
        }
        const uintptr_t index = h.freeSlots.back();
        const auto [it, fresh] = h.slotOf.emplace(table, index);
        if (!fresh)
            return encode(it->second, h.slots[it->second].generation);  // already has one
        h.freeSlots.pop_back();
        h.slots[index].table = table;
        return encode(index, h.slots[index].generation);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void FarTableDied(const void *table)
{
    Handles &h = handles();
    auto it = h.slotOf.find(table);
    if (it == h.slotOf.end())
        return;
    const uintptr_t index = it->second;
    h.slotOf.erase(it);
    Slot &slot = h.slots[index];
    slot.table = nullptr;
    if (slot.generation == kLastGeneration)
        return;  // retired: its handles stay dead for good
    ++slot.generation;
    h.freeSlots.push_back(index);  // room was reserved when the table was born
}

void *FarTableOf(const void *handle)
{
    const auto value = reinterpret_cast<uintptr_t>(handle);
    const uintptr_t index = value & kIndexMask;
    if (index >= liveSlotCount)
        return nullptr;
    const Slot &slot = liveSlots[index];
    return slot.generation == (value >> kIndexBits) ? slot.table : nullptr;
}

void *FarTableHandle(const void *table)
{
    Handles &h = handles();
    auto it = h.slotOf.find(table);
    return it == h.slotOf.end() ? nullptr : encode(it->second, h.slots[it->second].generation);
}

int FarIsLiveTable(const void *handle) { return FarTableOf(handle) != nullptr; }

}  // extern "C"
