/*
 * settings.h - the KOLTRA_* environment variables of the platform stand-in.
 *
 * Each service reads its own variables once, when libplatform.so loads. A test that
 * changes a variable with setenv asks for them to be read again.
 */
#ifndef KOLTRA_PLATFORM_SETTINGS_H
#define KOLTRA_PLATFORM_SETTINGS_H

#include "platform/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Reads every service's settings again from the environment. */
PLATFORM_API void PlatformReadSettings(void);

#ifdef __cplusplus
}

namespace platform {

// A service's reader of its settings: called when the library loads and again by
// PlatformReadSettings. Define one at namespace scope in the service's .cpp.
class SettingsReader {
public:
    explicit SettingsReader(void (*read)());
};

// The value of an environment variable, or null when it is unset or empty.
const char *setting(const char *name);

}  // namespace platform
#endif

#endif
