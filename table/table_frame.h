// The export frame's step for table handles: from the handle a program holds to the
// live Table behind it, and back.
//
// Handles are made by the platform (a slot and its generation), not the table's
// address: a handle stays dead once its table is gone, even when a new table takes the
// old one's place in memory. Both libraries ask the same platform, so either accepts
// the other's tables.
#ifndef KOLTRA_TABLE_TABLE_FRAME_H
#define KOLTRA_TABLE_TABLE_FRAME_H

#include <utility>

#include "host/frame.h"
#include "koltra_abi.h"
#include "platform/platform.h"

namespace koltra {

class Table;

namespace frame {

// The live table behind a handle; for a handle that is 0 or dead, raises runtime
// error 420 and gives null. Inline, as every export that takes a handle asks it.
inline Table *tableOrRaise(KoltraTable handle)
{
    // The platform hands out the handles of both libraries' tables and retires them
    // when a table dies, so the check never reads through a value that is not a live
    // table's handle.
    auto *t = static_cast<Table *>(FarTableOf(handle));
    if (!t) [[unlikely]]
        raise(kErrorBadHandle);
    return t;
}
// True when the handle is a live table of either library; raises nothing.
bool isLive(KoltraTable handle);
// The handle of a table, for results; null for null.
KoltraTable handle(Table *t);

// An export that takes a table handle: a handle that names no live table raises 420
// and gives the neutral result without running the body; otherwise the body runs on
// the table, guarded.
template <class F>
auto onTable(KoltraTable h, F &&body) noexcept -> decltype(body(std::declval<Table &>()))
{
    using R = decltype(body(std::declval<Table &>()));
    Table *t = tableOrRaise(h);
    if (!t)
        return neutral<R>();
    return guarded([&]() -> R { return body(*t); });
}

}  // namespace frame
}  // namespace koltra

#endif
