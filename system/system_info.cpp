/*
 * Answers numbered questions about the machine. Codes under 128 go straight to screen, memory and
 * current-drive queries. Larger codes split into a question (the code with its low 7 bits cleared)
 * and a drive (its low 5 bits). Every disk number comes from one DOS free-space query per call.
 * The text side answers directories, drive words, the serial number and the volume label, and
 * sends every other code to the numeric side as decimal text.
 */
#include "system/system_info.h"

#include <cstring>
#include <string>

#include "platform/directories.h"
#include "platform/disks.h"
#include "platform/display.h"
#include "platform/dos_view.h"
#include "platform/memory.h"
#include "table/directory_listing.h"
#include "text/convert.h"

namespace koltra {
namespace {

// Each question is a multiple of 128, so masking a code recovers it: 4099 is 4096 with drive 3,
// which asks for the current directory of C.
enum Query : int16_t {
    kFreeKilobytes = 128,
    kTotalKilobytes = 256,
    kBytesPerCluster = 384,
    kBytesPerSector = 512,
    kSectorsPerCluster = 640,
    kFreeClusters = 768,
    kTotalClusters = 896,
    kCurrentDirectory = 4096,
    kDriveType = 4224,
    kSerialNumber = 4352,
    kVolumeLabel = 4480,
    kLabelDate = 4608,
    kLabelTime = 4736,
};

constexpr int16_t kCdromType = 5;
constexpr uint8_t kVolumeLabelAttribute = 8;

// The drive a code names, 1 = A; the current drive for 0.
int driveOf(int16_t code)
{
    // Bits 5 and 6 are dropped here, so 1 to 31 can come back; 0 turns the current drive's letter
    // into its number, so C gives 3.
    const int d = code & 0x1F;
    return d == 0 ? DosCurrentDrive() - 'A' + 1 : d;
}

char letterOf(int drive) { return static_cast<char>('A' + drive - 1); }

// Clamps at the largest int32 so that a huge byte count never turns negative.
int32_t kilobytes(uint64_t bytes)
{
    const uint64_t k = bytes / 1024;
    return k > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(k);
}

// Gives the palette size when the display has a palette, else its colour count; the screen DC is
// released before returning.
int32_t colours()
{
    const PlatformDC dc = GetDC(0);
    int32_t n = GetDeviceCaps(dc, SIZEPALETTE);
    if (n == 0)
        n = GetDeviceCaps(dc, NUMCOLORS);
    ReleaseDC(0, dc);
    return n;
}

// CdromDriveCheck is asked only when at least one CD-ROM drive exists, and it takes a 0-based
// drive number.
bool isCdrom(int drive) { return CdromDriveCount() > 0 && CdromDriveCheck(static_cast<uint16_t>(drive - 1)) != 0; }

int16_t driveType(int drive)
{
    const uint16_t type = GetDriveType(static_cast<int16_t>(drive - 1));
    return type == DRIVE_REMOTE && isCdrom(drive) ? kCdromType : static_cast<int16_t>(type);
}

int32_t diskNumber(int16_t query, int drive)
{
    DosDiskSpace s;
    if (DosGetDiskFreeSpace(static_cast<uint8_t>(drive), &s) != 0)
        return 0;
    // 32-bit products, divided as signed values, as the old code formed them.
    const uint32_t cluster = static_cast<uint32_t>(s.bytesPerSector) * s.sectorsPerCluster;
    switch (query) {
    case kFreeKilobytes:
        return static_cast<int32_t>(cluster * s.availableClusters) / 1024;
    case kTotalKilobytes:
        // 65535 total clusters on a CD-ROM are taken as a full disc and answered with a fixed
        // 650000 KB.
        if (s.totalClusters == 65535 && isCdrom(drive))
            return 650000;
        return static_cast<int32_t>(cluster * s.totalClusters) / 1024;
    case kBytesPerCluster:
        return static_cast<int32_t>(cluster);
    case kBytesPerSector:
        return s.bytesPerSector;
    case kSectorsPerCluster:
        return s.sectorsPerCluster;
    case kFreeClusters:
        return s.availableClusters;
    default:
        return s.totalClusters;
    }
}

// One backslash is added unless the text already ends in one, so an empty text becomes a single
// backslash.
String withBackslash(std::string text)
{
    if (text.empty() || text.back() != '\\')
        text += '\\';
    return String::fromView(text);
}

// A length that does not fit the 80-byte buffer gives the empty path, so the answer is then a lone
// backslash.
String directory(uint16_t (*get)(char *, uint16_t))
{
    char buffer[80];
    const uint16_t n = get(buffer, sizeof buffer);
    return withBackslash(n < sizeof buffer ? std::string(buffer, n) : std::string());
}

String currentDirectory(int drive)
{
    char buffer[300];
    const char letter = letterOf(drive);
    // The path goes after "X:", so two bytes fewer are left for it.
    if (drive > 26 || DosCurrentDirectory(letter, buffer, sizeof buffer - 2) < 0)
        return String::fromText("\\");
    return withBackslash(std::string(1, letter) + ":" + buffer);
}

const char *driveTypeWord(int drive)
{
    switch (GetDriveType(static_cast<int16_t>(drive - 1))) {
    case DRIVE_REMOVABLE:
        return "REMOVABLE";
    case DRIVE_FIXED:
        return "FIXED";
    case DRIVE_REMOTE:
        return isCdrom(drive) ? "CDROM" : "REMOTE";
    default:
        return "?";
    }
}

String serialNumber(int drive)
{
    unsigned char sector[1024];
    uint32_t serial = 0;
    // A serial number is there only in a boot sector written by DOS 4 or later.
    if (DosAbsoluteDiskRead(static_cast<uint8_t>(drive - 1), 0, 1, sector, sizeof sector) == 0 && sector[9] == '.' &&
        sector[8] >= '4' && sector[8] <= '9')
        serial = sector[39] | sector[40] << 8 | sector[41] << 16 | static_cast<uint32_t>(sector[42]) << 24;
    // The four bytes from offset 39 are little-endian: 4D 3C 2B 1A give 0x1A2B3C4D and the text
    // 1A2B-3C4D. Without a DOS 4 boot sector, serial stays 0.
    return longToHexText(static_cast<int32_t>(serial >> 16), 4) + "-" +
           longToHexText(static_cast<int32_t>(serial & 0xFFFF), 4);
}

// The volume label's name, date or time: the first entry a search with the volume-label
// attribute finds on the drive. With none, the cleared find state gives the empty
// name, "19800000" and "00:00:00".
String volumeLabel(int16_t query, int drive)
{
    // A number past Z names no letter: the empty pattern finds nothing.
    const String pattern =
        drive <= 26 ? String::fromView(std::string(1, letterOf(drive)) + ":\\*.*") : String();
    // Starts the search whose current entry the name, date and time readers below use;
    // endDirectorySearch closes it on every path.
    countEntries(pattern, kVolumeLabelAttribute);
    String out;
    if (query == kVolumeLabel) {
        out = nextEntryName();
        // A label longer than 8 characters comes back in 8.3 form; its period goes.
        if (out.length() > 8 && out.at(8) == '.')
            out = String::fromRange(out, 0, 8) + String::fromRange(out, 9, out.length() - 9);
    } else {
        out = query == kLabelDate ? entryDateText() : entryTimeText();
    }
    endDirectorySearch();
    return out;
}

}  // namespace

int32_t sysInfoNumber(int16_t code)
{
    switch (code) {
    case 1:
        return GetSystemMetrics(SM_CXSCREEN);
    case 2:
        return GetSystemMetrics(SM_CYSCREEN);
    case 3:
        return colours();
    case 4:
        return kilobytes(GetFreeSpace(0));
    case 5:
        return kilobytes(GlobalCompact(0));
    case 6:
        return DosCurrentDrive() - 'A' + 1;
    default:
        break;
    }
    // Codes under 128 other than 1 to 6 name nothing.
    if (code < 128)
        return -1;
    // Example: 259 clears to 256, total kilobytes, for drive 3 (C).
    const auto query = static_cast<int16_t>(code & ~0x7F);
    switch (query) {
    case kFreeKilobytes:
    case kTotalKilobytes:
    case kBytesPerCluster:
    case kBytesPerSector:
    case kSectorsPerCluster:
    case kFreeClusters:
    case kTotalClusters:
        return diskNumber(query, driveOf(code));
    case kDriveType:
        return driveType(driveOf(code));
    default:
        return -1;
    }
}

String sysInfoText(int16_t code)
{
    switch (code) {
    case 6:
        return String::repeated(DosCurrentDrive(), 1);
    case 7:
        return directory(GetWindowsDirectory);
    case 8:
        return directory(GetSystemDirectory);
    default:
        break;
    }
    if (code >= 128) {
        switch (static_cast<int16_t>(code & ~0x7F)) {
        case kCurrentDirectory:
            return currentDirectory(driveOf(code));
        case kDriveType:
            return String::fromText(driveTypeWord(driveOf(code)));
        case kSerialNumber:
            return serialNumber(driveOf(code));
        case kVolumeLabel:
        case kLabelDate:
        case kLabelTime:
            // The masked question is passed, not the code, so volumeLabel can compare it with
            // kVolumeLabel and kLabelDate.
            return volumeLabel(static_cast<int16_t>(code & ~0x7F), driveOf(code));
        default:
            break;
        }
    }
    // Every other code, unknown ones included, becomes the decimal text of the numeric answer, so
    // an unknown code gives "-1".
    return longToText(sysInfoNumber(code));
}

}  // namespace koltra
