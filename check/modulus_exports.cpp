// Exports that append, compute and test modulus-10 and modulus-11 check characters.
#include "check/modulus.h"
#include "host/frame.h"
#include "koltra.h"

using namespace koltra;

namespace {

// The text followed by its check character. A text of the longest String length has no
// room for it: the result is then empty, never the text without its check.
HostString withCheck(const char *text, char (*checkChar)(std::string_view))
{
    const std::string_view body = frame::textArg(text);
    return frame::newHostString(String::fromView(body) + checkChar(body));
}

HostString checkAlone(const char *text, char (*checkChar)(std::string_view))
{
    const char c = checkChar(frame::textArg(text));
    return frame::newHostString(std::string_view(&c, 1));
}

int16_t boolean(bool b) { return b ? -1 : 0; }

}  // namespace

extern "C" {

HostString MODULUS10(const char *text)
{
    return frame::withTexts({text}, [&] { return withCheck(text, modulus10CheckChar); });
}

HostString MODULUS10CALC(const char *text)
{
    return frame::withTexts({text}, [&] { return checkAlone(text, modulus10CheckChar); });
}

int16_t MODULUS10VALID(const char *text)
{
    return frame::withTexts({text}, [&] { return boolean(modulus10Valid(frame::textArg(text))); });
}

HostString MODULUS11(const char *text)
{
    return frame::withTexts({text}, [&] { return withCheck(text, modulus11CheckChar); });
}

HostString MODULUS11CALC(const char *text)
{
    return frame::withTexts({text}, [&] { return checkAlone(text, modulus11CheckChar); });
}

int16_t MODULUS11VALID(const char *text)
{
    return frame::withTexts({text}, [&] { return boolean(modulus11Valid(frame::textArg(text))); });
}

}  // extern "C"
