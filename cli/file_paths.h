// How the koltra tool reaches files: each path is resolved once, by the tool, and the
// libraries are handed the very file the tool opened or created (by its descriptor
// under /proc/self/fd), so that a symlink or ".." cannot make the two see different
// files. "-" is standard input or output.
#ifndef KOLTRA_CLI_FILE_PATHS_H
#define KOLTRA_CLI_FILE_PATHS_H

#include <string>
#include <string_view>

namespace cli {

// The whole content of an input: standard input for "-", else a regular file or a FIFO.
// Anything else (a folder, a device, a socket) is refused without blocking on it.
// Throws a Failure (exit 1) naming the file and the reason.
std::string readInput(const std::string &path);

// The DOS name by which the libraries find the host file at the absolute `hostPath`:
// the drive whose folder holds it, then the rest with backslashes. Throws a Failure when
// no drive's folder holds it, or a name on the way holds a backslash (which the DOS view
// would read as a separator).
std::string libraryName(const std::string &hostPath);

// The absolute path, without symlinks, "." or "..", of an existing file; throws a Failure
// naming the path and the reason.
std::string canonicalPath(const std::string &path);

// Bytes the tool hands to a library reader as a file, or a file a library writer fills
// for the tool: a memory file the tool holds open, named to the library by its
// descriptor. Closed at the end of the scope.
class MemoryFile {
public:
    // `file` names the data in a message when the memory file cannot be made.
    MemoryFile(std::string_view bytes, const std::string &file);
    ~MemoryFile();
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;
    const std::string &libraryName() const { return name_; }
    // What the file holds now (a library may have written it).
    std::string contents() const;

private:
    int fd_ = -1;
    std::string name_;
};

// Where a command writes. A regular file (or a new one) is written under a temporary
// name in the folder of the real target (the end of any chain of symlinks) and renamed
// over it by commit(), keeping the target's mode and owner; a new file gets the mode
// the umask gives. A file with other hard links is filled in place from the finished
// temporary file, so that every link keeps seeing it. A character device or a FIFO is
// written in place, standard output for "-". Nothing else (a folder, a socket, a block
// device) is ever replaced. Until commit() the target is untouched: a failed run leaves
// no cut file behind.
class Output {
public:
    explicit Output(const std::string &path);
    ~Output();
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    const std::string &name() const { return name_; }
    bool toTerminal() const;
    void write(std::string_view bytes);
    // A name by which a library writes the output file itself (instead of write()):
    // the temporary file, or, for standard output and devices, a memory file that
    // commit() copies to them. Its size after the library wrote it: writtenSize().
    std::string libraryTarget();
    // The same file as a host path, for a library that takes host paths.
    std::string hostTarget();
    long long writtenSize() const;
    void commit();

private:
    std::string name_, base_, temp_;
    int dir_ = -1, fd_ = -1, memory_ = -1;
    bool inPlace_ = false, linked_ = false, committed_ = false;
};

}  // namespace cli

#endif
