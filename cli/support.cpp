// Shared pieces of the koltra tool.
#include "cli/support.h"

#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace cli {

// The copy takes the reported length, so NUL bytes inside the string survive; `s` is freed
// afterwards and must not be used again.
std::string take(HostString s)
{
    std::string bytes(HostStringData(s), HostStringLength(s));
    HostStringFree(s);
    return bytes;
}

std::string forPerson(std::string_view latin1, std::FILE *stream)
{
    if (!isatty(fileno(stream)))
        return std::string(latin1);
    const char *charset = nl_langinfo(CODESET);
    // No character set reported, or the terminal already uses Latin-1: nothing to convert.
    if (!charset || !std::strcmp(charset, "ISO-8859-1"))
        return std::string(latin1);
    iconv_t cd = iconv_open(charset, "ISO-8859-1");
    // iconv_open reports failure as (iconv_t)-1; the text is then shown unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(latin1);
    // Four output bytes per input byte plus 16 leaves room to spare for UTF-8, which needs at most
    // two bytes per Latin-1 character.
    std::string out(latin1.size() * 4 + 16, '\0');
    char *in = const_cast<char *>(latin1.data());
    size_t inLeft = latin1.size();
    char *to = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &to, &outLeft) != static_cast<size_t>(-1))
            break;
        // Any other error (such as E2BIG) ends the conversion, keeping what was converted so far.
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // A character the terminal's set lacks shows as '?'.
        ++in, --inLeft;
        if (outLeft)
            *to++ = '?', --outLeft;
    }
    iconv_close(cd);
    // Cuts the buffer down to the bytes iconv actually wrote.
    out.resize(out.size() - outLeft);
    return out;
}

OwnedTable::~OwnedTable()
{
    if (table_)
        ITABDELETE(&table_);
}

// The counts are read as unsigned 16-bit values, so they lie between 0 and 65535.
int OwnedTable::lines() const { return static_cast<uint16_t>(ITABGETNUMLINES(table_)); }
int OwnedTable::columns() const { return static_cast<uint16_t>(ITABGETNUMCOLUMNS(table_)); }
std::string OwnedTable::cell(int line, int column) const
{
    return take(ITABGET(table_, static_cast<int16_t>(line), static_cast<int16_t>(column)));
}

namespace {

long long microseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Inactive when standard error is no terminal or total is not positive, which also keeps step()
// from dividing by zero.
Progress::Progress(std::string label, long total)
    : label_(std::move(label)), total_(total), active_(isatty(2) && total > 0), start_(microseconds())
{
}

Progress::~Progress()
{
    // Clears only a bar that was drawn; label plus 40 blanks covers the label, " [", 30 marks, "]
    // " and "100%" (label plus 38 characters).
    if (active_ && shown_ >= 0)
        std::fprintf(stderr, "\r%*s\r", static_cast<int>(label_.size()) + 40, "");
}

void Progress::step(long done)
{
    // The clock is asked every 256 steps only, and not at all off a terminal.
    if (!active_ || (shown_ < 0 && ((done & 255) != 0 || microseconds() - start_ < 500000)))
        return;
    // For example done 512 of total 2048 gives 25 percent and 25 * 30 / 100 = 7 marks.
    int percent = static_cast<int>(done * 100 / total_);
    if (percent == shown_)
        return;
    shown_ = percent;
    int filled = percent * 30 / 100;
    // %.*s prints the first `filled` marks of the 30, and %*s pads the bar to 30 with blanks.
    std::fprintf(stderr, "\r%s [%.*s%*s] %3d%%", label_.c_str(), filled, "##############################",
                 30 - filled, "", percent);
    std::fflush(stderr);
}

}  // namespace cli
