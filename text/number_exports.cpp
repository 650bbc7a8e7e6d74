// Exports that format numbers as text.
#include "host/frame.h"
#include "koltra.h"
#include "text/convert.h"
#include "text/number_format.h"

using namespace koltra;

extern "C" {

// The first three characters of the format, when present, give the fill, the thousands separator
// and the decimal point; a shorter format leaves space, comma and point in their place.
HostString FORMNUM(double value, int16_t decimals, int16_t width, const char *format)
{
    return frame::withTexts({format}, [&] {
        return frame::newHostString(formatNumber(value, decimals, width, frame::textArg(format)));
    });
}

// Takes no text argument, so only frame::guarded wraps the call.
HostString NUM0(int32_t value, int16_t digits)
{
    return frame::guarded([&] { return frame::newHostString(longToZeroPaddedText(value, digits)); });
}

}  // extern "C"
