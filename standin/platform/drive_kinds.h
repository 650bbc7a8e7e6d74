// drive_kinds.h - which kind of drive a file system makes, by its type and where it is
// mounted. Private to libplatform.so (and its tests).
#ifndef KOLTRA_PLATFORM_DRIVE_KINDS_H
#define KOLTRA_PLATFORM_DRIVE_KINDS_H

#include <string_view>

namespace disks {

enum class Kind { kMissing, kFixed, kRemovable, kRemote, kCdrom };

// True when `path` is `folder` or lies below it.
inline bool below(std::string_view path, std::string_view folder)
{
    if (folder == "/")
        return true;
    return path.substr(0, folder.size()) == folder && (path.size() == folder.size() || path[folder.size()] == '/');
}

// Network file systems (FUSE ones by their subtype) are remote; CD and DVD file systems
// are CD-ROM drives; FAT-family file systems under the desktop's mount folders are
// removable; everything else (tmpfs included) is fixed.
inline Kind classify(std::string_view type, std::string_view mountPoint)
{
    static constexpr std::string_view kRemote[] = {
        "nfs",         "nfs4",         "cifs",           "smb3",           "smbfs",
        "fuse.sshfs",  "fuse.rclone",  "fuse.s3fs",      "fuse.gcsfuse",   "fuse.curlftpfs",
        "fuse.smbnetfs", "fuse.glusterfs", "fuse.gvfsd-fuse", "fuse.httpdirfs"};
    for (std::string_view r : kRemote)
        if (type == r)
            return Kind::kRemote;
    if (type == "iso9660" || type == "udf")
        return Kind::kCdrom;
    if ((type == "vfat" || type == "exfat") && (below(mountPoint, "/media") || below(mountPoint, "/run/media")))
        return Kind::kRemovable;
    return Kind::kFixed;
}

}  // namespace disks

#endif
