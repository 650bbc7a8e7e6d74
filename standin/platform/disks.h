/*
 * disks.h - the DOS disk services: free space, drive types, the CD-ROM check and the
 * absolute read of a boot sector, for the drives of the DOS view.
 *
 * Drives are numbered as each old call numbered them: the free-space query counts from
 * 1 (0 = the current drive), the others from 0 (0 = A).
 *
 * Free space comes from statvfs of the drive's folder (the space an unprivileged user
 * may fill), in the shape DOS gave large disks: 512-byte sectors, 64 sectors per
 * cluster, cluster counts capped at 65535.
 *
 * A drive's type follows the file system its folder lies on (from the mount table):
 * NFS, CIFS/SMB and FUSE network file systems are remote; vfat and exFAT mounted under
 * /media or /run/media are removable; iso9660 and UDF are CD-ROM drives, which report
 * the remote type and answer the CD-ROM check; everything else is fixed. A letter
 * without a folder, or whose folder is missing, is no drive.
 */
#ifndef KOLTRA_PLATFORM_DISKS_H
#define KOLTRA_PLATFORM_DISKS_H

#include "platform/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct DosDiskSpace {
    uint16_t availableClusters;
    uint16_t totalClusters;
    uint16_t bytesPerSector;
    uint16_t sectorsPerCluster;
} DosDiskSpace;

/* The disk-free-space service for `drive` (1 = A, 0 = the current drive): 0 and
   *space filled, or -1 for a drive that does not exist or cannot be asked. */
PLATFORM_API int DosGetDiskFreeSpace(uint8_t drive, DosDiskSpace *space);

/* Reads `count` sectors from `sector` on `drive` (0 = A) into `buffer` of `size`
   bytes: 0, or -1 for a missing drive or a buffer smaller than count * 512. Sector 0 is
   a made-up boot sector (system name "MSDOS5.0", the volume serial number at offset 39
   = the low 32 bits of the file system id, no volume label); other sectors read as
   zeros. */
PLATFORM_API int DosAbsoluteDiskRead(uint8_t drive, uint32_t sector, uint16_t count, void *buffer, uint32_t size);

enum { DRIVE_MISSING = 0, DRIVE_REMOVABLE = 2, DRIVE_FIXED = 3, DRIVE_REMOTE = 4 };
/* The type of `drive` (0 = A): DRIVE_REMOVABLE, DRIVE_FIXED, DRIVE_REMOTE (CD-ROM drives
   included), or 0 when there is no such drive. */
PLATFORM_API uint16_t GetDriveType(int16_t drive);

/* The CD-ROM extensions: how many CD-ROM drives there are, and whether `drive`
   (0 = A) is one (non-zero) or not (0). */
PLATFORM_API uint16_t CdromDriveCount(void);
PLATFORM_API int16_t CdromDriveCheck(uint16_t drive);

/* Test hook: read this file in place of /proc/self/mountinfo (null restores it). */
PLATFORM_API void PlatformSetMountTable(const char *path);

#ifdef __cplusplus
}
#endif

#endif
