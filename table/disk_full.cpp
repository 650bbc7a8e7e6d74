// The disk-full question (see the header). The texts are those programs have always
// shown, down to the LF CR pairs and the spaces before line ends.
#include "table/disk_full.h"

#include "host/frame.h"
#include "platform/messages.h"

namespace koltra {

const char kDiskFullText[] =
    "The disk seems to have run out of space !\r\n"
    "You should attempt to free some space \n\r"
    "by deleting some files (or moving files to \n\r"
    "other disks) and then let this program \r\n"
    "retry the write operation";
const char kDiskFullCaption[] = "DISK FULL";
const char kDiskFullConfirmText[] =
    "Are you mad ?\r\n\r\n"
    "You MUST attempt to free some \r\n"
    "space on the disk OR abort ! \r\n\r\n"
    "Do you think you have freed \r\n"
    "some space now ?";
const char kDiskFullConfirmCaption[] = "THE DISK IS FULL !";

namespace {
constexpr char kEnding[] = "ABNORMAL PROGRAM TERMINATION";
}

bool showDiskFullDialog()
{
    MessageBeep(MB_ICONEXCLAMATION);
    int answer = MessageBox(0, kDiskFullText, kDiskFullCaption, MB_ABORTRETRYIGNORE | MB_ICONSTOP);
    if (answer == IDRETRY)
        return true;
    if (answer == IDIGNORE) {
        MessageBeep(MB_ICONSTOP);
        answer = MessageBox(0, kDiskFullConfirmText, kDiskFullConfirmCaption, MB_YESNO | MB_ICONSTOP);
        if (answer == IDYES)
            return true;
    }
    // Abort, No, or any answer the boxes do not offer.
    frame::raise(frame::kErrorDiskFull);
    FatalAppExit(0, kEnding);
    return false;
}

}  // namespace koltra
