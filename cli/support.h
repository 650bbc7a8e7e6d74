// What every subcommand of the koltra tool shares: host strings as std::string, the
// error that ends a command, texts for a person, tables it owns and the progress bar.
#ifndef KOLTRA_CLI_SUPPORT_H
#define KOLTRA_CLI_SUPPORT_H

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "koltra.h"

namespace cli {

// Exit statuses: 0 success, 1 the work failed, 2 a usage error.
enum Status { kOk = 0, kFailed = 1, kUsage = 2 };

// Thrown by a subcommand to end with a message naming the file or argument at fault.
struct Failure : std::runtime_error {
    Status status;
    Failure(Status s, const std::string &message) : std::runtime_error(message), status(s) {}
};

// The bytes of a host string the libraries returned; the string is freed.
std::string take(HostString s);

// Latin-1 bytes as the terminal shows them: converted to the locale's character set
// when `stream` is a terminal, unchanged when it is a file or a pipe (data stays data).
std::string forPerson(std::string_view latin1, std::FILE *stream);

// A table the tool owns for one command; deleted at the end of the scope.
class OwnedTable {
public:
    explicit OwnedTable(KoltraTable t = nullptr) : table_(t) {}
    ~OwnedTable();
    OwnedTable(const OwnedTable &) = delete;
    OwnedTable &operator=(const OwnedTable &) = delete;
    KoltraTable get() const { return table_; }
    explicit operator bool() const { return table_ != nullptr; }
    // Hands the table on: the caller owns it now.
    KoltraTable release()
    {
        KoltraTable t = table_;
        table_ = nullptr;
        return t;
    }
    int lines() const;
    int columns() const;
    std::string cell(int line, int column) const;

private:
    KoltraTable table_;
};

// A progress bar on standard error, drawn only when standard error is a terminal and
// the work has already taken half a second (a short job shows none).
class Progress {
public:
    Progress(std::string label, long total);
    ~Progress();
    void step(long done);

private:
    std::string label_;
    long total_;
    int shown_ = -1;
    bool active_;
    long long start_;  // microseconds of the steady clock
};

}  // namespace cli

#endif
