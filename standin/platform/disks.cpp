// Disk space from statvfs, drive types from the mount table, and a boot sector made up
// from what a program reads in it.
#include "platform/disks.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/dos_view.h"
#include "platform/drive_kinds.h"

namespace {

using disks::below;
using disks::classify;
using disks::Kind;

constexpr uint32_t kBytesPerSector = 512;
constexpr uint32_t kSectorsPerCluster = 64;
constexpr uint32_t kBytesPerCluster = kBytesPerSector * kSectorsPerCluster;

std::string mountTable = "/proc/self/mountinfo";

// The drive's folder, canonical, and its statvfs; false for no drive.
bool driveStat(int index, std::string *folder, struct statvfs &st)
{
    if (index < 0 || index >= 26)
        return false;
    const char *mapped = DosDriveFolder(static_cast<char>('A' + index));
    if (!mapped || statvfs(mapped, &st) != 0)
        return false;
    if (folder) {
        char *real = realpath(mapped, nullptr);
        *folder = real ? real : mapped;
        free(real);
    }
    return true;
}

// The mount table escapes blanks and backslashes in paths as \ooo.
std::string unescape(std::string_view s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3') {
            out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The file system type and mount point of the mount holding `path` (the last listed of
// the longest mount points above it, as the kernel stacks them).
bool mountOf(const std::string &path, std::string &type, std::string &point)
{
    FILE *f = std::fopen(mountTable.c_str(), "r");
    if (!f)
        return false;
    char *line = nullptr;
    size_t capacity = 0;
    size_t best = 0;
    bool found = false;
    while (getline(&line, &capacity, f) > 0) {
        // id parent major:minor root mountpoint options [optional...] - type source ...
        std::string_view l(line);
        const size_t dash = l.find(" - ");
        if (dash == std::string_view::npos)
            continue;
        size_t pos = 0;
        std::string_view fields[5];
        for (int i = 0; i < 5; ++i) {
            const size_t end = std::min(l.find(' ', pos), dash);
            fields[i] = l.substr(pos, end - pos);
            pos = end + 1;
        }
        const std::string mountPoint = unescape(fields[4]);
        std::string_view rest = l.substr(dash + 3);
        const std::string fsType(rest.substr(0, rest.find(' ')));
        if (below(path, mountPoint) && mountPoint.size() >= best) {
            best = mountPoint.size();
            type = fsType;
            point = mountPoint;
            found = true;
        }
    }
    free(line);
    std::fclose(f);
    return found;
}

Kind driveKind(int index)
{
    std::string folder, type, point;
    struct statvfs st;
    if (!driveStat(index, &folder, st))
        return Kind::kMissing;
    if (!mountOf(folder, type, point))
        return Kind::kFixed;
    return classify(type, point);
}

uint16_t clusters(uint64_t blocks, uint64_t blockSize)
{
    const uint64_t bytes = blocks * blockSize;  // far below 2^64 for any real disk
    return static_cast<uint16_t>(std::min<uint64_t>(bytes / kBytesPerCluster, 65535));
}

void put16(unsigned char *p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char *p, uint32_t v)
{
    put16(p, static_cast<uint16_t>(v));
    put16(p + 2, static_cast<uint16_t>(v >> 16));
}

void makeBootSector(unsigned char *s, const struct statvfs &st)
{
    std::memset(s, 0, kBytesPerSector);
    s[0] = 0xEB;  // a jump over the parameter block
    s[1] = 0x3C;
    s[2] = 0x90;
    std::memcpy(s + 3, "MSDOS5.0", 8);
    put16(s + 11, kBytesPerSector);
    s[13] = kSectorsPerCluster;
    put16(s + 14, 1);    // reserved sectors
    s[16] = 2;           // copies of the allocation table
    put16(s + 17, 512);  // root entries
    s[21] = 0xF8;        // fixed disk
    const uint64_t sectors = static_cast<uint64_t>(st.f_blocks) * st.f_frsize / kBytesPerSector;
    put32(s + 32, static_cast<uint32_t>(std::min<uint64_t>(sectors, 0xFFFFFFFF)));
    s[36] = 0x80;  // drive number
    s[38] = 0x29;  // the extended parameter block follows
    put32(s + 39, static_cast<uint32_t>(st.f_fsid));
    std::memcpy(s + 43, "NO NAME    ", 11);
    std::memcpy(s + 54, "FAT16   ", 8);
    s[510] = 0x55;
    s[511] = 0xAA;
}

}  // namespace

extern "C" {

int DosGetDiskFreeSpace(uint8_t drive, DosDiskSpace *space)
{
    const int index = drive == 0 ? DosCurrentDrive() - 'A' : drive - 1;
    struct statvfs st;
    if (!space || !driveStat(index, nullptr, st))
        return -1;
    space->bytesPerSector = kBytesPerSector;
    space->sectorsPerCluster = kSectorsPerCluster;
    space->totalClusters = clusters(st.f_blocks, st.f_frsize);
    space->availableClusters = clusters(st.f_bavail, st.f_frsize);
    return 0;
}

int DosAbsoluteDiskRead(uint8_t drive, uint32_t sector, uint16_t count, void *buffer, uint32_t size)
{
    struct statvfs st;
    if (!buffer || static_cast<uint64_t>(count) * kBytesPerSector > size || !driveStat(drive, nullptr, st))
        return -1;
    auto *out = static_cast<unsigned char *>(buffer);
    std::memset(out, 0, static_cast<size_t>(count) * kBytesPerSector);
    if (sector == 0 && count > 0)
        makeBootSector(out, st);
    return 0;
}

uint16_t GetDriveType(int16_t drive)
{
    switch (driveKind(drive)) {
    case Kind::kMissing:
        return DRIVE_MISSING;
    case Kind::kRemovable:
        return DRIVE_REMOVABLE;
    case Kind::kRemote:
    case Kind::kCdrom:
        return DRIVE_REMOTE;
    default:
        return DRIVE_FIXED;
    }
}

uint16_t CdromDriveCount(void)
{
    uint16_t n = 0;
    for (int d = 0; d < 26; ++d)
        if (DosDriveFolder(static_cast<char>('A' + d)) && driveKind(d) == Kind::kCdrom)
            ++n;
    return n;
}

int16_t CdromDriveCheck(uint16_t drive) { return driveKind(drive) == Kind::kCdrom ? -1 : 0; }

void PlatformSetMountTable(const char *path) { mountTable = path ? path : "/proc/self/mountinfo"; }

}  // extern "C"
