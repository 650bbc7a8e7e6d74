// Sounds for programs: a wave file by name, or a message beep chosen by a character.
#ifndef KOLTRA_SYSTEM_SOUND_H
#define KOLTRA_SYSTEM_SOUND_H

#include <cstdint>

namespace koltra {

// When the first character of `name` is '@' or above (as a signed byte, so letters and
// '\' but no byte above 127), `name` names a wave file: if an ordinary file matches it
// as given, or else in the Windows directory, the name (as given) is played
// asynchronously and the play call's result comes back. Otherwise a message beep:
// '?' question, '!' exclamation, '*' asterisk, '.' hand, '-' the speaker, anything
// else (the empty text and a file not found included) the default sound; the result
// is then 0.
int16_t playSound(const char *name);

// The beep type for a first character.
unsigned beepType(char first);

}  // namespace koltra

#endif
