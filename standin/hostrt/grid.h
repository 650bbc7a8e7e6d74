// The grid controls behind the default services 25 and 4 (see hostrt.h).
#ifndef KOLTRA_HOSTRT_GRID_H
#define KOLTRA_HOSTRT_GRID_H

#include <cstdint>

namespace hostrt {

// Service 25: the control handle of a window's grid, 0 when it has none.
int32_t gridControlFromWindow(uint16_t window);
// Service 4 on a grid control.
int16_t gridSetProperty(int32_t control, int16_t property, intptr_t value);

}  // namespace hostrt

#endif
