// SWAPSTR over any text and letter patterns. Beyond surviving, checks that the result
// has the length of the `to` pattern and keeps every fixed character of it (codes below
// 64) where it stands: only placeholder letters are written over.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "koltra.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const std::string text = in.text();
    const std::string from = in.text();
    const std::string to = in.text();
    const std::string swapped = fuzz::take(SWAPSTR(text.c_str(), from.c_str(), to.c_str()));
    if (swapped.size() != to.size())
        fuzz::fail("SWAPSTR result not as long as its pattern", to, swapped);
    for (size_t i = 0; i < to.size(); ++i)
        if (static_cast<unsigned char>(to[i]) < 64 && swapped[i] != to[i])
            fuzz::fail("SWAPSTR moved a fixed character of its pattern", to, swapped);
    HostTakeError();
    return 0;
}
