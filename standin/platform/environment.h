/*
 * environment.h - the process environment as a DOS environment block.
 *
 * A DOS block is a run of NUL-terminated texts "NAME=value", ended by an empty text
 * (so the block ends in two NUL bytes; an empty environment is a single NUL).
 */
#ifndef KOLTRA_PLATFORM_ENVIRONMENT_H
#define KOLTRA_PLATFORM_ENVIRONMENT_H

#include "platform/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The environment as it is now, in the order of `environ`, read afresh at each call.
   PATH in host form ("/usr/bin:/bin", a value starting with "/") is shown in DOS form,
   each folder through the drive that holds it, separated by ";" ("C:\usr\bin;C:\bin");
   folders no drive holds are left out. Any other value is shown as it is.
   The block belongs to the platform: it stays valid and unchanged until the next call
   of GetDOSEnvironment, which replaces it; the caller never frees it. Never null (an
   empty block when memory is short). */
PLATFORM_API const char *GetDOSEnvironment(void);

#ifdef __cplusplus
}
#endif

#endif
