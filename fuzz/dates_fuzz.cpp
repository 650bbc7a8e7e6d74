// Date texts with layouts: GETDAYNUMBER of any text in any layout, and GETDATESTR of any
// day number in any layout. Beyond surviving, checks the round trip: in a layout where
// the year, month and day letters each form one run wide enough for their digits
// (4, 2, 2), reading back the text GETDATESTR wrote gives the day number again (day 1,
// 1 January 1800, for day numbers out of range).
#include <cctype>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "koltra.h"

namespace {

constexpr int32_t kLastDay = 2994988;  // 31 December 9999

// The length of the one run of `letter` (either case) in the layout; 0 when the letter
// is missing or forms more than one run.
size_t singleRun(const std::string &layout, char letter)
{
    size_t runs = 0, length = 0;
    bool inRun = false;
    for (char c : layout) {
        const bool hit = std::toupper(static_cast<unsigned char>(c)) == letter;
        if (hit && !inRun)
            ++runs;
        length += hit;
        inRun = hit;
    }
    return runs == 1 ? length : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const int32_t dayNumber = in.int32();
    const std::string layout = in.text();
    const std::string date = in.text();

    const int32_t read = GETDAYNUMBER(date.c_str(), layout.c_str());
    (void)read;
    const std::string written = fuzz::take(GETDATESTR(dayNumber, layout.c_str()));
    if (written.size() != layout.size())
        fuzz::fail("GETDATESTR not as long as its layout", layout, written);

    if (singleRun(layout, 'Y') >= 4 && singleRun(layout, 'M') >= 2 && singleRun(layout, 'D') >= 2) {
        const int32_t expected = dayNumber >= 1 && dayNumber <= kLastDay ? dayNumber : 1;
        const int32_t back = GETDAYNUMBER(written.c_str(), layout.c_str());
        if (back != expected)
            fuzz::fail("day number lost in its date text", std::to_string(expected), std::to_string(back));
    }
    HostTakeError();
    return 0;
}
