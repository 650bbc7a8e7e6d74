// Answers about the machine by information code, as numbers and as texts.
//
// Codes below 128 ask about the machine (1 screen width, 2 screen height, 3 colours,
// 4 free memory in KB, 5 largest free block in KB, 6 current drive). From 128 on, the
// low 5 bits name a drive (1 = A, 0 = the current drive) and the code with its low 7
// bits cleared names the question (bits 5 and 6 play no part). Any code that is no
// question gives -1 (or "-1").
#ifndef KOLTRA_SYSTEM_SYSTEM_INFO_H
#define KOLTRA_SYSTEM_SYSTEM_INFO_H

#include <cstdint>

#include "host/string.h"

namespace koltra {

// The numeric answer: 128 free KB, 256 total KB (650000 for a full-sized CD-ROM),
// 384 bytes per cluster, 512 bytes per sector, 640 sectors per cluster, 768 free
// clusters, 896 total clusters (all 0 for a drive the disk query refuses), 4224 the
// drive type (2 removable, 3 fixed, 4 remote, 5 CD-ROM, 0 missing).
int32_t sysInfoNumber(int16_t code);

// The text answer: 6 the current drive's letter, 7 and 8 the Windows and system
// directories with one backslash at the end, and per drive 4096 its current directory
// ("C:\DATA\"; "\" when unreadable), 4224 its type as a word, 4352 the volume serial
// number ("1A2B-3C4D"), 4480 the volume label, 4608 and 4736 the label's date and time.
// Every other code gives the numeric answer as decimal text.
String sysInfoText(int16_t code);

}  // namespace koltra

#endif
