// The platform services behind the system information and environment exports: the
// screen setting, free memory, drive kinds, the made-up boot sector, the task record,
// wave files and the debug output.
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/debug_output.h"
#include "platform/disks.h"
#include "platform/display.h"
#include "platform/drive_kinds.h"
#include "platform/memory.h"
#include "platform/sound.h"
#include "platform/task.h"
#include "support/temp_drive.h"

namespace {

using temp_drive::Drive;

// Each case sets or clears KOLTRA_SCREEN and then checks the metrics and device caps. An unset
// variable and every malformed value fall back to 1024x768: no "x", a zero width, a third part,
// letters, or a width above 32767 (the int16_t maximum that "32767x1" still reaches).
TEST(Display, ScreenSizeFromTheSetting)
{
    struct Case {
        const char *setting;
        int16_t width, height;
    } cases[] = {
        {nullptr, 1024, 768}, {"800x600", 800, 600}, {"1920x1080", 1920, 1080}, {"32767x1", 32767, 1},
        {"640", 1024, 768},   {"0x480", 1024, 768},  {"640x480x8", 1024, 768}, {"40000x300", 1024, 768},
        {"abc", 1024, 768},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(unset)");
        if (c.setting)
            setenv("KOLTRA_SCREEN", c.setting, 1);
        else
            unsetenv("KOLTRA_SCREEN");
        // The metrics only follow the environment after this rereading, so it has to come after
        // setenv or unsetenv.
        PlatformReadSettings();
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.width);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.height);
        // Each GetDC is paired with a ReleaseDC that returns 1, which lets the count of contexts
        // in use go back to 0 after the loop.
        const PlatformDC dc = GetDC(0);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.width);
        // The palette size of 0 and colour count of -1 are the same for every screen setting.
        EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 0);
        EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), -1);
        EXPECT_EQ(ReleaseDC(0, dc), 1);
    }
    // Clearing and rereading puts back the 1024x768 default, so later tests do not inherit the
    // last case's size.
    unsetenv("KOLTRA_SCREEN");
    PlatformReadSettings();
    EXPECT_EQ(PlatformDeviceContextsInUse(), 0);
    EXPECT_EQ(ReleaseDC(0, 0x5C0), 0);  // nothing left to release
}

// The figure is the MemAvailable line in kB times 1024, kept in 64 bits. For example, 123456 kB
// gives 126418944 bytes, and 5000000000 kB would overflow 32 bits. A missing line, an empty file
// or a missing file all give 0, and GlobalCompact reports the same figure.
TEST(Memory, MemAvailableInBytes)
{
    Drive d;
    struct Case {
        const char *content;
        uint64_t bytes;
    } cases[] = {
        {"MemTotal:       16000000 kB\nMemFree:  1000 kB\nMemAvailable:    123456 kB\n", 123456ull * 1024},
        {"MemAvailable: 5000000000 kB\n", 5000000000ull * 1024},  // more than 32 bits hold
        {"MemFree: 1000 kB\n", 0},                                 // no such line
        {"", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content);
        d.write("meminfo", c.content);
        PlatformSetMemInfoFile(d.host("meminfo").c_str());
        EXPECT_EQ(GetFreeSpace(0), c.bytes);
        EXPECT_EQ(GlobalCompact(0), c.bytes);
    }
    PlatformSetMemInfoFile(d.host("missing").c_str());
    EXPECT_EQ(GetFreeSpace(0), 0u);
    // A null path goes back to the host's own memory figure, which is why the result is only
    // checked to be nonzero.
    PlatformSetMemInfoFile(nullptr);
    EXPECT_GT(GetFreeSpace(0), 0u);  // the host's own
}

// Kinds come from the file system type and, for FAT-like types, the mount point. vfat and exfat
// count as removable only under /media or /run/media. /mediaX stays fixed, so the prefix must end
// at a separator.
TEST(Disks, KindsOfFileSystems)
{
    using disks::Kind;
    struct Case {
        const char *type, *mountPoint;
        Kind kind;
    } cases[] = {
        {"ext4", "/", Kind::kFixed},
        {"tmpfs", "/tmp", Kind::kFixed},
        {"btrfs", "/media/disk", Kind::kFixed},
        {"nfs", "/net/a", Kind::kRemote},
        {"nfs4", "/", Kind::kRemote},
        {"cifs", "/mnt/share", Kind::kRemote},
        {"smb3", "/mnt/share", Kind::kRemote},
        {"fuse.sshfs", "/home/u/remote", Kind::kRemote},
        {"fuse.rclone", "/mnt/cloud", Kind::kRemote},
        {"fuse", "/mnt/x", Kind::kFixed},  // a FUSE file system not known to be networked
        {"iso9660", "/media/cdrom", Kind::kCdrom},
        {"udf", "/mnt/dvd", Kind::kCdrom},
        {"vfat", "/media/usb", Kind::kRemovable},
        {"exfat", "/run/media/u/STICK", Kind::kRemovable},
        {"vfat", "/boot/efi", Kind::kFixed},
        {"vfat", "/mediaX", Kind::kFixed},
    };
    for (const Case &c : cases) {
        // The trace names both inputs, since several cases share a type or a mount point.
        SCOPED_TRACE(testing::Message() << c.type << " " << c.mountPoint);
        EXPECT_EQ(disks::classify(c.type, c.mountPoint), c.kind);
    }
}

// Drive W's folder is the mount point of the table's last line, with the type under test.
// GetDriveType reports DRIVE_REMOTE for iso9660, so only CdromDriveCheck and CdromDriveCount tell
// the CD apart.
TEST(Disks, DriveTypesFromTheMountTable)
{
    Drive d('W');
    struct Case {
        const char *type;
        uint16_t driveType;
        bool cdrom;
    } cases[] = {
        {"ext4", DRIVE_FIXED, false}, {"nfs4", DRIVE_REMOTE, false}, {"iso9660", DRIVE_REMOTE, true},
        {"fuse.sshfs", DRIVE_REMOTE, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // The drive's own folder mounted over the host's root; an escaped blank in another
        // line's mount point must not confuse the reading.
        d.write("mountinfo", std::string("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n") +
                                 "23 22 0:5 / /mnt/with\\040blank rw - cifs //srv/x rw\n" + "24 22 0:6 / " +
                                 d.root() + " rw - " + c.type + " src rw\n");
        PlatformSetMountTable(d.host("mountinfo").c_str());
        // Drives here are numbered from 0, so 'W' - 'A' is 22.
        EXPECT_EQ(GetDriveType('W' - 'A'), c.driveType);
        EXPECT_EQ(CdromDriveCheck('W' - 'A') != 0, c.cdrom);
        EXPECT_EQ(CdromDriveCount() > 0, c.cdrom);
    }
    // A null table goes back to the host's. Drive Q has no folder, and -1 and 26 are outside A to
    // Z, so all three are missing.
    PlatformSetMountTable(nullptr);
    EXPECT_EQ(GetDriveType('Q' - 'A'), DRIVE_MISSING);  // no folder
    EXPECT_EQ(GetDriveType(-1), DRIVE_MISSING);
    EXPECT_EQ(GetDriveType(26), DRIVE_MISSING);
}

// Drives here are numbered from 1 (W is 23). Clusters are 512 x 64 = 32768 bytes and counts are
// capped at 65535. For example, 1 GiB gives 32768 clusters, while 4 GiB would give 131072 and is
// capped to 65535.
TEST(Disks, FreeSpaceInTheShapeOfLargeDosDisks)
{
    Drive d('W');
    struct statvfs st;
    ASSERT_EQ(statvfs(d.root().c_str(), &st), 0);
    DosDiskSpace s;
    ASSERT_EQ(DosGetDiskFreeSpace('W' - 'A' + 1, &s), 0);
    EXPECT_EQ(s.bytesPerSector, 512);
    EXPECT_EQ(s.sectorsPerCluster, 64);
    const auto capped = [](uint64_t bytes) { return bytes / 32768 > 65535 ? 65535 : bytes / 32768; };
    EXPECT_EQ(s.totalClusters, capped(uint64_t(st.f_blocks) * st.f_frsize));
    // Free space moves while the test runs; a few clusters either way.
    EXPECT_NEAR(s.availableClusters, capped(uint64_t(st.f_bavail) * st.f_frsize), 64);
    // A drive without a folder, a number past Z and a null result pointer are each refused with
    // -1.
    EXPECT_EQ(DosGetDiskFreeSpace('Q' - 'A' + 1, &s), -1);
    EXPECT_EQ(DosGetDiskFreeSpace(27, &s), -1);
    EXPECT_EQ(DosGetDiskFreeSpace(1, nullptr), -1);
}

// Only sector 0 holds the made-up boot sector: the OEM name at 3, the extended signature 0x29 at
// 38, the serial at 39 taken from the low 32 bits of f_fsid, and 0x55 0xAA at 510. The 0xCC fill
// shows what the call left untouched.
TEST(Disks, MadeUpBootSector)
{
    Drive d('W');
    struct statvfs st;
    ASSERT_EQ(statvfs(d.root().c_str(), &st), 0);
    unsigned char sector[1024];
    std::memset(sector, 0xCC, sizeof sector);
    ASSERT_EQ(DosAbsoluteDiskRead('W' - 'A', 0, 1, sector, sizeof sector), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(sector) + 3, 8), "MSDOS5.0");
    uint32_t serial;
    std::memcpy(&serial, sector + 39, 4);  // little-endian host
    EXPECT_EQ(serial, static_cast<uint32_t>(st.f_fsid));
    EXPECT_EQ(sector[38], 0x29);
    EXPECT_EQ(sector[510], 0x55);
    EXPECT_EQ(sector[511], 0xAA);
    EXPECT_EQ(sector[512], 0xCC);  // one sector, not more
    // Other sectors are zeros; short buffers and missing drives are refused.
    ASSERT_EQ(DosAbsoluteDiskRead('W' - 'A', 5, 2, sector, sizeof sector), 0);
    EXPECT_EQ(std::vector<unsigned char>(sector, sector + 1024), std::vector<unsigned char>(1024, 0));
    // Three sectors need 1536 bytes, more than the 1024 given, so the read is refused.
    EXPECT_EQ(DosAbsoluteDiskRead('W' - 'A', 0, 3, sector, sizeof sector), -1);
    EXPECT_EQ(DosAbsoluteDiskRead('Q' - 'A', 0, 1, sector, sizeof sector), -1);
}

// The 0xAB fill means the module name must be terminated by the call itself. The size field must
// be exactly 40; 36 is refused, as are a handle other than the current task and a null entry.
TEST(Task, ModuleNameOfTheProgram)
{
    TaskEntry entry;
    std::memset(&entry, 0xAB, sizeof entry);
    entry.size = sizeof entry;
    ASSERT_EQ(sizeof entry, 40u);
    ASSERT_NE(TaskFindHandle(&entry, GetCurrentTask()), 0);
    EXPECT_STREQ(entry.moduleName, "UNIT_TES");  // unit_tests, upper case, 8 characters
    entry.size = 36;
    EXPECT_EQ(TaskFindHandle(&entry, GetCurrentTask()), 0);
    entry.size = sizeof entry;
    EXPECT_EQ(TaskFindHandle(&entry, static_cast<uint16_t>(GetCurrentTask() + 1)), 0);
    EXPECT_EQ(TaskFindHandle(nullptr, GetCurrentTask()), 0);
}

// Records the last call the sound handler received; each case resets it before the handled play.
struct Played {
    int calls = 0;
    std::string path;
    uint32_t bytes = 0;
    uint16_t flags = 0;
} played;

// Returns 7 so the test can see that sndPlaySound passes the handler's result through, unlike the
// 1 it gives without a handler.
int16_t recordPlay(const char *path, const void *, uint32_t bytes, uint16_t flags)
{
    ++played.calls;
    played.path = path;
    played.bytes = bytes;
    played.flags = flags;
    return 7;
}

// A file plays only if its header holds RIFF and WAVE, so RIFX and a 4-byte file fail. Names match
// regardless of case. A bare name is looked for in the drive's WINDOWS folder, but a path is never
// looked for elsewhere. The handler gets the host path, the byte count and the flags.
TEST(Sound, WaveFilesAreCheckedFoundAndHandedOn)
{
    Drive d('W');
    // The length is given because the literal holds zero bytes; without it the string would end at
    // the first 0 after RIFF\x04.
    const std::string wave = std::string("RIFF\x04\0\0\0WAVEfmt ", 16);
    d.write("ding.wav", wave);
    d.write("WINDOWS/chord.wav", wave);
    d.write("fake.wav", "RIFX....WAVE");
    d.write("short.wav", "RIFF");
    struct Case {
        std::string name;
        int16_t withoutHandler, withHandler;
        std::string path;  // handed to the handler, below the root
    } cases[] = {
        {d.dos("ding.wav"), 1, 7, "ding.wav"},
        {d.dos("DING.WAV"), 1, 7, "ding.wav"},
        {"chord.wav", 1, 7, "WINDOWS/chord.wav"},  // a bare name, from the Windows directory
        {d.dos("chord.wav"), 0, 0, ""},            // a path is not looked for elsewhere
        {d.dos("fake.wav"), 0, 0, ""},
        {d.dos("short.wav"), 0, 0, ""},
        {d.dos("none.wav"), 0, 0, ""},
        {d.dos(""), 0, 0, ""},
        {"", 0, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sndPlaySound(c.name.c_str(), SND_ASYNC), c.withoutHandler);
        played = Played();
        // Installing a handler returns the previous one. It is null here because each case removes
        // its handler again before the next.
        EXPECT_EQ(PlatformSetSoundHandler(recordPlay), nullptr);
        EXPECT_EQ(sndPlaySound(c.name.c_str(), SND_ASYNC), c.withHandler);
        EXPECT_EQ(PlatformSetSoundHandler(nullptr), recordPlay);
        EXPECT_EQ(played.calls, c.withHandler ? 1 : 0);
        if (c.withHandler) {
            EXPECT_EQ(played.path, d.host(c.path));
            EXPECT_EQ(played.bytes, wave.size());
            EXPECT_EQ(played.flags, SND_ASYNC);
        }
    }
    EXPECT_NE(sndPlaySound(nullptr, 0), 0);  // stops any sound
}

// Collects everything the debug handler receives, across calls.
std::string debugText;
void recordDebug(const char *text) { debugText += text; }

// With a handler, text is passed on unchanged and a null string adds nothing. Without one it goes
// to standard error, where a UTF-8 locale turns the byte 0xE9 into 0xC3 0xA9 and the C locale
// writes it as is.
TEST(DebugOutput, HandlerOrStandardError)
{
    debugText.clear();
    EXPECT_EQ(PlatformSetDebugOutputHandler(recordDebug), nullptr);
    OutputDebugString("one ");
    OutputDebugString(nullptr);
    OutputDebugString("\xE9t\xE9");
    EXPECT_EQ(PlatformSetDebugOutputHandler(nullptr), recordDebug);
    EXPECT_EQ(debugText, "one \xE9t\xE9");  // the handler gets the bytes as given

    struct Case {
        const char *lang;
        std::string written;
    } cases[] = {{"de_DE.UTF-8", "caf\xC3\xA9\n"}, {"C", "caf\xE9\n"}};
    // LC_ALL is saved and put back, or unset again, so later tests keep the original locale.
    const char *before = std::getenv("LC_ALL");
    const std::string saved = before ? before : "";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lang);
        setenv("LC_ALL", c.lang, 1);
        testing::internal::CaptureStderr();
        OutputDebugString("caf\xE9\n");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written);
    }
    if (before)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

}  // namespace
