/*
 * hostrt.h - the host runtime that calls KOLTRA and KOLTRAVTSS.
 *
 * The libraries reach their host only through a table of four services, named here by
 * the index they had in the original host's service table:
 *
 *   79  create host string      bytes + 16-bit count -> new host string (a copy)
 *   85  raise runtime error     16-bit error number; the library then carries on and
 *                               returns its neutral result
 *   25  control from window     16-bit window handle -> 32-bit control handle
 *    4  set control property    control, property index, 32-bit value -> 16-bit status
 *
 * libhostrt.so provides a default table and the functions a calling program uses to
 * read and free the host strings that text exports return.
 *
 * Conventions:
 *  1. A host string belongs to the caller that received it; free it with
 *     HostStringFree. Freeing a null handle does nothing.
 *  2. The default error service remembers the last error number raised; HostTakeError
 *     returns it once and clears it.
 *  3. One thread: the libraries and this runtime are not meant to be called from
 *     several threads at once.
 */
#ifndef KOLTRA_HOSTRT_H
#define KOLTRA_HOSTRT_H

#include <stdint.h>

#if defined(__GNUC__)
#define HOSTRT_API __attribute__((visibility("default")))
#else
#define HOSTRT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque handle of a host string. */
typedef struct HostStringRec *HostString;

/* The four services. Any entry left null falls back to the default one. */
typedef struct HostServiceTable {
    HostString (*createString)(const char *bytes, uint16_t count);               /* 79 */
    void (*raiseError)(int16_t number);                                          /* 85 */
    int32_t (*controlFromWindow)(uint16_t window);                               /* 25 */
    int16_t (*setControlProperty)(int32_t control, int16_t property, int32_t value); /* 4 */
} HostServiceTable;

/* The service table the libraries call through. Never null, and the same address for
   the life of the process (installing services rewrites the table in place), so a
   library may look it up once and keep it. */
HOSTRT_API const HostServiceTable *HostServices(void);

/* Installs a program's own services (copied); null restores the defaults. */
HOSTRT_API void HostInstallServices(const HostServiceTable *table);

/* The default services, callable directly (for instance from an installed table
   that wraps them). */
HOSTRT_API HostString HostCreateString(const char *bytes, uint16_t count);
HOSTRT_API void HostRaiseError(int16_t number);

/* The bytes of s followed by a NUL byte; "" for a null handle. Valid until freed. */
HOSTRT_API const char *HostStringData(HostString s);
/* Number of bytes in s (the NUL is not counted); 0 for a null handle. */
HOSTRT_API uint16_t HostStringLength(HostString s);
/* Frees s; a null handle does nothing. */
HOSTRT_API void HostStringFree(HostString s);
/* Host strings made and not yet freed (for leak checks in tests). */
HOSTRT_API int32_t HostStringsAlive(void);

/* The last error raised through the default service 85 since the previous call,
   0 if none; the call clears it. */
HOSTRT_API int16_t HostTakeError(void);

#ifdef __cplusplus
}
#endif

#endif
