#include "table/table_frame.h"

#include "platform/platform.h"
#include "table/table.h"

namespace koltra::frame {

bool isLive(KoltraTable handle) { return FarTableOf(handle) != nullptr; }

Table *tableOrRaise(KoltraTable handle)
{
    // The platform hands out the handles of both libraries' tables and retires them
    // when a table dies, so the check never reads through a value that is not a live
    // table's handle.
    auto *t = static_cast<Table *>(FarTableOf(handle));
    if (!t)
        raise(kErrorBadHandle);
    return t;
}

KoltraTable handle(Table *t) { return t ? static_cast<KoltraTable>(FarTableHandle(t)) : nullptr; }

}  // namespace koltra::frame
