// The question a writer asks when the disk is full: free some space and retry, or end
// the application. Ignoring the write is not offered.
#ifndef KOLTRA_TABLE_DISK_FULL_H
#define KOLTRA_TABLE_DISK_FULL_H

namespace koltra {

// Beeps and asks (MessageBox). Returns true when the write is to be tried again
// (Retry, or Ignore confirmed with Yes). Abort, or Ignore followed by No, raises
// runtime error 17 and ends the application through FatalAppExit; false is returned
// only when a program's own handler let FatalAppExit come back, and the writer must
// then give up.
bool showDiskFullDialog();

// The texts of the two boxes, byte for byte (CR and LF where they stand).
extern const char kDiskFullText[];
extern const char kDiskFullCaption[];
extern const char kDiskFullConfirmText[];
extern const char kDiskFullConfirmCaption[];

}  // namespace koltra

#endif
