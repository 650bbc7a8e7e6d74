// The export frame: what every export does around its operation.
//
//  1. A table handle that is 0 or not a live table (of either library) raises runtime
//     error 420 and the export returns its neutral result without touching anything.
//  2. Text arguments become Strings (String::fromText, null counts as empty), or are
//     read in place (textArg) where the operation only reads them.
//  3. The internal operation runs.
//  4. A text result goes to host service 79 (bytes and length, not capacity).
//  5. Every String is released on every path (they are RAII values).
// No exception crosses the C boundary: one that escapes an operation ends in the
// neutral result.
#ifndef KOLTRA_HOST_FRAME_H
#define KOLTRA_HOST_FRAME_H

#include <string_view>
#include <type_traits>
#include <utility>

#include "host/string.h"
#include "koltra_abi.h"

namespace koltra {

class Table;

namespace frame {

// Runtime errors raised through host service 85.
enum Error : int16_t {
    kErrorBadHandle = 420,
    kErrorInsertFailed = 51,
    kErrorInvalidDate = 290,
    kErrorDiskFull = 17,
};

void raise(int16_t error);

// A text argument that the operation only reads, without copying it (null = empty).
inline std::string_view textArg(const char *text) { return text ? std::string_view(text) : std::string_view(); }

// Host service 79.
HostString text(std::string_view bytes);
inline HostString text(const String &s) { return text(s.view()); }

// Table handles are made by the platform (a slot and its generation), not the
// table's address: a handle stays dead once its table is gone, even when a new table
// takes the old one's place in memory.
// The live table behind a handle, or null after raising error 420.
Table *table(KoltraTable handle);
// True when the handle is a live table of either library; raises nothing.
bool isLive(KoltraTable handle);
// The handle of a table, for results; null for null.
KoltraTable handle(Table *t);

template <class R>
R neutral()
{
    if constexpr (std::is_void_v<R>)
        return;
    else if constexpr (std::is_same_v<R, HostString>)
        return text(std::string_view());
    else
        return R{};
}

// Runs an export's body; an exception that escapes gives the neutral result.
template <class F>
auto guarded(F &&body) noexcept -> decltype(body())
{
    using R = decltype(body());
    try {
        return body();
    } catch (...) {
        return neutral<R>();
    }
}

// Steps 1 and 3 for an export that takes a table handle.
template <class F>
auto onTable(KoltraTable h, F &&body) noexcept -> decltype(body(std::declval<Table &>()))
{
    using R = decltype(body(std::declval<Table &>()));
    Table *t = table(h);
    if (!t)
        return neutral<R>();
    return guarded([&]() -> R { return body(*t); });
}

}  // namespace frame
}  // namespace koltra

#endif
