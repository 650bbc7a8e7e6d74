/*
 * Asks the platform, both ways, whether a handle names a live table and what a table's handle is.
 */
#include "table/table_frame.h"

#include "platform/platform.h"
#include "table/table.h"

namespace koltra::frame {

bool isLive(KoltraTable handle) { return FarTableOf(handle) != nullptr; }

KoltraTable handle(Table *t) { return t ? static_cast<KoltraTable>(FarTableHandle(t)) : nullptr; }

}  // namespace koltra::frame
