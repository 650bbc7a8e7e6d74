// A file for one fuzz input, for the calls that read and write files by DOS name: an
// anonymous memory file reached as /proc/self/fd/N, which C: (the host's root) names
// "C:\proc\self\fd\N". Every open gets a fresh position, the file is emptied and
// rewritten per input, and nothing is left on disk.
#ifndef KOLTRA_FUZZ_FILE_H
#define KOLTRA_FUZZ_FILE_H

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

class MemoryFile {
public:
    explicit MemoryFile(const char *name)
    {
        fd_ = memfd_create(name, MFD_CLOEXEC);
        if (fd_ < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        dosName_ = "C:\\proc\\self\\fd\\" + std::to_string(fd_);
    }
    ~MemoryFile() { close(fd_); }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    // Replaces the file's bytes.
    void write(std::string_view bytes)
    {
        if (ftruncate(fd_, 0) != 0)
            std::abort();
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (n <= 0)
                std::abort();
            done += static_cast<size_t>(n);
        }
    }

    // The file's bytes as they are now.
    std::string read() const
    {
        std::string bytes;
        char block[4096];
        for (off_t at = 0;;) {
            const ssize_t n = pread(fd_, block, sizeof block, at);
            if (n <= 0)
                break;
            bytes.append(block, static_cast<size_t>(n));
            at += n;
        }
        return bytes;
    }

    const char *dosName() const { return dosName_.c_str(); }

private:
    int fd_ = -1;
    std::string dosName_;
};

}  // namespace fuzz

#endif
