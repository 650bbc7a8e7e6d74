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
    return frame::withTexts({pattern, text},
                             [&] { return findText(String::fromText(pattern), String::fromText(text), start); });
}

HostString SUBST(const char *pattern, const char *replacement, const char *text, int16_t *position)
{
    return frame::withTexts({pattern, replacement, text}, [&] {
        String t = String::fromText(text);
        // A null position searches from the first character; otherwise *position is both the start
        // and, when the call is not refused, receives the next occurrence's position, so repeated
        // calls with one variable walk the text until it reads 0.
        const int16_t next =
            substText(String::fromText(pattern), String::fromText(replacement), t, position ? *position : 0);
        // After a refusal the call gives its neutral result and leaves the position alone.
        if (position && !frame::refused())
            *position = next;
        return frame::newHostString(t);
    });
}

HostString SUBSTALL(const char *pattern, const char *replacement, const char *text)
{
    return frame::withTexts({pattern, replacement, text}, [&] {
        String t = String::fromText(text);
        // The count of replacements that substAll returns is dropped; the caller gets only the
        // rewritten text.
        substAll(String::fromText(pattern), String::fromText(replacement), t);
        return frame::newHostString(t);
    });
}

HostString SWAPSTR(const char *text, const char *fromPattern, const char *toPattern)
{
    return frame::withTexts({text, fromPattern, toPattern}, [&] {
        // Each letter run moves by pattern: "20240131" with "YYYYMMDD" and "DD.MM.YYYY" gives
        // "31.01.2024", the Y run "2024", M run "01" and D run "31" placed onto their runs.
        return frame::newHostString(
            rearrangeByPattern(frame::textArg(text), frame::textArg(fromPattern), frame::textArg(toPattern)));
    });
}

HostString SWAPCHRS(const char *text, const char *pair)
{
    return frame::withTexts({text, pair}, [&] { return frame::newHostString(swapChars(text, pair)); });
}

HostString CRLF(const char *text, int16_t code)
{
    return frame::withTexts({text}, [&] { return frame::newHostString(convertLineBreaks(text, code)); });
}

}  // extern "C"
