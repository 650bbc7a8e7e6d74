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
#include <vector>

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

// The lines of a text file as the readers see them: cut at LF, a CR before it (or
// before the end of the file) dropped, no empty line after a final LF.
inline std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t lf = text.find('\n', from);
        const size_t end = lf == std::string::npos ? text.size() : lf;
        std::string line = text.substr(from, end - from);
        // The last line is read as if a LF followed it, so a CR ending it goes too.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        from = lf == std::string::npos ? text.size() : lf + 1;
    }
    return lines;
}

}  // namespace fuzz

#endif
