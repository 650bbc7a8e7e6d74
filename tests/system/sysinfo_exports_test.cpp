// SYSINFONUM and SYSINFO through the library, every code group, with drives pointed at
// test folders and the machine's answers set by the stand-in's settings and hooks.
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <cstdio>
#include <string>

#include "koltra.h"
#include "platform/disks.h"
#include "platform/display.h"
#include "platform/memory.h"
#include "support/dos_tree.h"
#include "support/host.h"
#include "support/temp_drive.h"

namespace {

using temp_drive::Drive;
using testing_support::take;

constexpr int16_t kW = 'W' - 'A' + 1;  // the test drive's number
constexpr int16_t kQ = 'Q' - 'A' + 1;  // a letter no folder is given

std::string sysinfo(int code) { return take(SYSINFO(static_cast<int16_t>(code))); }

TEST(SysInfoExports, ScreenColoursAndMemory)
{
    Drive d;
    setenv("KOLTRA_SCREEN", "800x600", 1);
    PlatformReadSettings();
    d.write("meminfo", "MemTotal: 9 kB\nMemAvailable:  7340032 kB\n");
    PlatformSetMemInfoFile(d.host("meminfo").c_str());
    struct Case {
        int16_t code;
        int32_t number;
    } cases[] = {{1, 800}, {2, 600}, {3, -1}, {4, 7340032}, {5, 7340032}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SYSINFONUM(c.code), c.number);
        EXPECT_EQ(sysinfo(c.code), std::to_string(c.number));
    }
    EXPECT_EQ(PlatformDeviceContextsInUse(), 0);  // code 3 gave its context back
    // Kilobytes beyond 31 bits are clamped, not wrapped.
    d.write("meminfo", "MemAvailable: 3000000000 kB\n");
    EXPECT_EQ(SYSINFONUM(4), 2147483647);
    EXPECT_EQ(SYSINFONUM(5), 2147483647);
    PlatformSetMemInfoFile(nullptr);
    unsetenv("KOLTRA_SCREEN");
    PlatformReadSettings();
    EXPECT_EQ(SYSINFONUM(1), 1024);
}

TEST(SysInfoExports, CurrentDriveAndDirectories)
{
    Drive d('W');
    std::filesystem::create_directories(d.host("DATA/Sub"));
    dos_tree::WorkingDirectory here(d.host("DATA/Sub"));
    EXPECT_EQ(SYSINFONUM(6), kW);
    EXPECT_EQ(sysinfo(6), "W");
    struct Case {
        int code;
        std::string text;
    } cases[] = {
        {7, "W:\\WINDOWS\\"},
        {8, "W:\\WINDOWS\\SYSTEM\\"},
        {4096, "W:\\DATA\\Sub\\"},         // the current drive
        {4096 + kW, "W:\\DATA\\Sub\\"},
        {4096 + 96 + kW, "W:\\DATA\\Sub\\"},  // bits 5 and 6 play no part
        {4096 + 3, "C:\\"},               // another drive stands at its root
        {4096 + kQ, "\\"},                // no such drive
        {4096 + 27, "\\"},                // past Z
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(sysinfo(c.code), c.text);
    }
    // A directory setting that already ends in a backslash keeps just the one.
    setenv("KOLTRA_WINDIR", "C:\\", 1);
    PlatformReadSettings();
    EXPECT_EQ(sysinfo(7), "C:\\");
}

TEST(SysInfoExports, DiskGeometryOfADrive)
{
    Drive d('W');
    dos_tree::WorkingDirectory here(d.root());
    DosDiskSpace s;
    ASSERT_EQ(DosGetDiskFreeSpace(kW, &s), 0);
    const int32_t cluster = 512 * 64;
    struct Case {
        int query;
        int32_t number;
        bool moves;  // free space changes while the test runs
    } cases[] = {
        {128, cluster / 1024 * s.availableClusters, true},
        {256, cluster / 1024 * s.totalClusters, false},
        {384, cluster, false},
        {512, 512, false},
        {640, 64, false},
        {768, s.availableClusters, true},
        {896, s.totalClusters, false},
        {4224, 3, false},
    };
    for (const Case &c : cases) {
        for (int drive : {int(kW), 0, 32 + kW, 64 + kW}) {  // the current drive, bits 5 and 6
            SCOPED_TRACE(testing::Message() << c.query << " + " << drive);
            const int32_t n = SYSINFONUM(static_cast<int16_t>(c.query + drive));
            if (c.moves)
                EXPECT_NEAR(n, c.number, c.number / 100 + 64);
            else
                EXPECT_EQ(n, c.number);
        }
        EXPECT_EQ(SYSINFONUM(static_cast<int16_t>(c.query + kQ)), 0) << c.query;  // no such drive
    }
    EXPECT_EQ(sysinfo(4224 + kW), "FIXED");
    EXPECT_EQ(sysinfo(4224 + kQ), "?");
    EXPECT_EQ(sysinfo(128 + kQ), "0");
}

TEST(SysInfoExports, DriveTypesAndTheFullCdrom)
{
    Drive d('W');
    DosDiskSpace s;
    ASSERT_EQ(DosGetDiskFreeSpace(kW, &s), 0);
    const int32_t plainTotal = 32 * s.totalClusters;
    struct Case {
        const char *fileSystem;
        int32_t type;
        const char *word;
        int32_t totalKilobytes;
    } cases[] = {
        {"ext4", 3, "FIXED", plainTotal},
        {"cifs", 4, "REMOTE", plainTotal},
        {"fuse.sshfs", 4, "REMOTE", plainTotal},
        // A CD-ROM reports 650000 KB when its cluster count is capped.
        {"iso9660", 5, "CDROM", s.totalClusters == 65535 ? 650000 : plainTotal},
        {"udf", 5, "CDROM", s.totalClusters == 65535 ? 650000 : plainTotal},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileSystem);
        d.write("mountinfo", "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n2 1 0:9 / " + d.root() + " rw - " + c.fileSystem +
                                 " src rw\n");
        PlatformSetMountTable(d.host("mountinfo").c_str());
        EXPECT_EQ(SYSINFONUM(static_cast<int16_t>(4224 + kW)), c.type);
        EXPECT_EQ(sysinfo(4224 + kW), c.word);
        EXPECT_EQ(SYSINFONUM(static_cast<int16_t>(256 + kW)), c.totalKilobytes);
    }
    PlatformSetMountTable(nullptr);
}

TEST(SysInfoExports, VolumeSerialNumberAndLabel)
{
    Drive d('W');
    struct statvfs st;
    ASSERT_EQ(statvfs(d.root().c_str(), &st), 0);
    char serial[16];
    const auto id = static_cast<uint32_t>(st.f_fsid);
    std::snprintf(serial, sizeof serial, "%04X-%04X", id >> 16, id & 0xFFFF);
    EXPECT_EQ(sysinfo(4352 + kW), serial);
    EXPECT_EQ(sysinfo(4352 + kQ), "0000-0000");
    // Host folders carry no volume label.
    for (int drive : {int(kW), int(kQ)}) {
        SCOPED_TRACE(drive);
        EXPECT_EQ(sysinfo(4480 + drive), "");
        EXPECT_EQ(sysinfo(4608 + drive), "19800000");
        EXPECT_EQ(sysinfo(4736 + drive), "00:00:00");
    }
}

// Every code: the text codes answer in words, the rest as the number in decimal, and
// only the listed groups answer anything but -1.
TEST(SysInfoExports, EveryCode)
{
    Drive d('W');
    auto isTextCode = [](int code) {
        const int group = code & ~0x7F;
        return code == 6 || code == 7 || code == 8 || (code >= 128 && group >= 4096 && group <= 4736);
    };
    auto answers = [](int code) {
        const int group = code & ~0x7F;
        return (code >= 1 && code <= 6) || (code >= 128 && group <= 896) || (code >= 128 && group == 4224);
    };
    for (int code = -32768; code <= 32767; ++code) {
        const int32_t n = SYSINFONUM(static_cast<int16_t>(code));
        if (!answers(code)) {
            ASSERT_EQ(n, -1) << code;
        }
        // The texts of a spread of codes (every code would take long under the sanitizers).
        if (!isTextCode(code) && (code < 0 || code % 97 == 0 || (code >= 128 && code < 1024))) {
            ASSERT_EQ(sysinfo(code), std::to_string(n)) << code;
        }
    }
    EXPECT_EQ(sysinfo(9), "-1");
    EXPECT_EQ(sysinfo(4864), "-1");
    EXPECT_EQ(sysinfo(-32768), "-1");
}

}  // namespace
