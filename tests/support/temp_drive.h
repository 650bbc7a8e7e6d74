// An empty temporary folder with a drive letter pointed at it for the life of the
// object, and the Windows and system directories placed on it; removed afterwards.
#ifndef KOLTRA_TESTS_SUPPORT_TEMP_DRIVE_H
#define KOLTRA_TESTS_SUPPORT_TEMP_DRIVE_H

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "platform/dos_view.h"
#include "platform/settings.h"

namespace temp_drive {

class Drive {
public:
    // The Windows directory is <letter>:\WINDOWS and the system directory
    // <letter>:\WINDOWS\SYSTEM, both created.
    explicit Drive(char letter = 'W') : letter_(letter)
    {
        char pattern[] = "/tmp/drive_XXXXXX";
        const char *made = mkdtemp(pattern);
        root_ = made ? std::filesystem::canonical(made).string() : std::string("/nonexistent");
        std::filesystem::create_directories(root_ + "/WINDOWS/SYSTEM");
        setenv(variable().c_str(), root_.c_str(), 1);
        setenv("KOLTRA_WINDIR", dos("WINDOWS").c_str(), 1);
        setenv("KOLTRA_SYSDIR", dos("WINDOWS\\SYSTEM").c_str(), 1);
        DosViewReload();
        PlatformReadSettings();
    }
    ~Drive()
    {
        unsetenv(variable().c_str());
        unsetenv("KOLTRA_WINDIR");
        unsetenv("KOLTRA_SYSDIR");
        DosViewReload();
        PlatformReadSettings();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    Drive(const Drive &) = delete;
    Drive &operator=(const Drive &) = delete;

    char letter() const { return letter_; }
    const std::string &root() const { return root_; }
    // The host path of a file below the root ("a/b.ini").
    std::string host(const std::string &relative) const { return root_ + "/" + relative; }
    // "W:\" followed by `rest`.
    std::string dos(const std::string &rest) const { return std::string(1, letter_) + ":\\" + rest; }

    void write(const std::string &relative, const std::string &content) const
    {
        std::ofstream(host(relative), std::ios::binary) << content;
    }
    std::string read(const std::string &relative) const
    {
        std::ifstream in(host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string &relative) const { return std::filesystem::exists(host(relative)); }
    // Names of the entries of a folder below the root, sorted and joined by spaces.
    std::string listing(const std::string &relative = "") const
    {
        std::set<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(host(relative)))
            names.insert(e.path().filename().string());
        std::string out;
        for (const std::string &n : names)
            out += (out.empty() ? "" : " ") + n;
        return out;
    }

private:
    std::string variable() const { return std::string("KOLTRA_DRIVE_") + letter_; }

    char letter_;
    std::string root_;
};

}  // namespace temp_drive

#endif
