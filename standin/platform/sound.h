/*
 * sound.h - playing wave files.
 *
 * Nothing is heard: a program may install a handler that receives each wave file to
 * play. A name is a DOS name; a bare name that is not found as given is looked for in
 * the Windows directory.
 */
#ifndef KOLTRA_PLATFORM_SOUND_H
#define KOLTRA_PLATFORM_SOUND_H

#include "platform/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { SND_SYNC = 0x0000, SND_ASYNC = 0x0001, SND_NODEFAULT = 0x0002, SND_LOOP = 0x0008 };

/* Receives a wave file to play: its host path, its bytes and the flags of the call. Its
   result is the play call's. */
typedef int16_t (*PlatformSoundHandler)(const char *hostPath, const void *wave, uint32_t bytes, uint16_t flags);

/* Plays the wave file `name`: when it exists and is a RIFF WAVE file, the handler's
   result, or non-zero without a handler; 0 when there is no such file or it is no wave
   file. A null name stops any sound and gives non-zero. */
PLATFORM_API int16_t sndPlaySound(const char *name, uint16_t flags);
/* Installs a handler (null removes it); returns the one installed before. */
PLATFORM_API PlatformSoundHandler PlatformSetSoundHandler(PlatformSoundHandler handler);

#ifdef __cplusplus
}
#endif

#endif
