// A temporary folder for tests that read and write files, removed with what it holds
// at the end. Files are named to the libraries the DOS way: "C:" and the host path,
// since drive C: is the host's root unless KOLTRA_DRIVE_C says otherwise.
#ifndef KOLTRA_TESTS_SUPPORT_TEMP_FOLDER_H
#define KOLTRA_TESTS_SUPPORT_TEMP_FOLDER_H

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/koltra_test_XXXXXX";
        const char *made = mkdtemp(pattern);
        path_ = made ? made : "/tmp";
    }
    ~TempFolder()
    {
        if (DIR *dir = opendir(path_.c_str())) {
            while (dirent *e = readdir(dir)) {
                const std::string name = e->d_name;
                if (name != "." && name != "..") {
                    const std::string full = path_ + "/" + name;
                    chmod(full.c_str(), 0700);
                    if (std::remove(full.c_str()) != 0)
                        rmdir(full.c_str());
                }
            }
            closedir(dir);
        }
        rmdir(path_.c_str());
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    // The host path of a file in the folder.
    std::string host(const std::string &name) const { return path_ + "/" + name; }
    // The DOS name of a file in the folder.
    std::string dos(const std::string &name) const { return "C:" + host(name); }
    // Writes `bytes` to a file and returns its DOS name.
    std::string write(const std::string &name, const std::string &bytes) const
    {
        std::ofstream(host(name), std::ios::binary) << bytes;
        return dos(name);
    }
    // The bytes of a file; "<missing>" when it does not exist.
    std::string read(const std::string &name) const
    {
        std::ifstream in(host(name), std::ios::binary);
        if (!in)
            return "<missing>";
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string path_;
};

}  // namespace testing_support

#endif
