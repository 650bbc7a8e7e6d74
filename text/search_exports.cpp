// Exports that find, substitute and rearrange.
#include "host/frame.h"
#include "koltra.h"
#include "text/characters.h"
#include "text/rearrange.h"
#include "text/search.h"

using namespace koltra;

extern "C" {

int16_t FIND(const char *pattern, const char *text, int16_t start)
{
    return frame::guarded([&] { return findText(String::fromText(pattern), String::fromText(text), start); });
}

HostString SUBST(const char *pattern, const char *replacement, const char *text, int16_t *position)
{
    return frame::guarded([&] {
        String t = String::fromText(text);
        const int16_t next =
            substText(String::fromText(pattern), String::fromText(replacement), t, position ? *position : 0);
        if (position)
            *position = next;
        return frame::text(t);
    });
}

HostString SUBSTALL(const char *pattern, const char *replacement, const char *text)
{
    return frame::guarded([&] {
        String t = String::fromText(text);
        substAll(String::fromText(pattern), String::fromText(replacement), t);
        return frame::text(t);
    });
}

HostString SWAPSTR(const char *text, const char *fromPattern, const char *toPattern)
{
    return frame::guarded([&] {
        return frame::text(
            rearrangeByPattern(frame::textArg(text), frame::textArg(fromPattern), frame::textArg(toPattern)));
    });
}

HostString SWAPCHRS(const char *text, const char *pair)
{
    return frame::guarded([&] { return frame::text(swapChars(String::fromText(text).data(), String::fromText(pair).data())); });
}

HostString CRLF(const char *text, int16_t code)
{
    return frame::guarded([&] { return frame::text(convertLineBreaks(String::fromText(text).data(), code)); });
}

}  // extern "C"
