// Exports that pick, place and strip by position and by field.
#include "host/frame.h"
#include "koltra.h"
#include "text/fields.h"
#include "text/positions.h"

using namespace koltra;

extern "C" {

HostString PICK(const char *text, int16_t position, int16_t length)
{
    return frame::withTexts({text}, [&] { return frame::newHostString(pickText(String::fromText(text), position, length)); });
}

HostString PICKWORD(const char *text, int16_t field, int16_t separator)
{
    return frame::withTexts({text}, [&] { return frame::newHostString(pickField(text, field, separator)); });
}

HostString PICKWORDS(const char *text, int16_t first, int16_t count, int16_t separator)
{
    return frame::withTexts({text}, [&] { return frame::newHostString(pickFields(text, first, count, separator)); });
}

HostString PLACE(const char *source, const char *target, int16_t position, int16_t length)
{
    return frame::withTexts({source, target}, [&] {
        return frame::newHostString(placeText(String::fromText(source), String::fromText(target), position, length));
    });
}

HostString STRIP(const char *text, const char *character, int16_t mode)
{
    return frame::withTexts({text, character}, [&] {
        // The mode may come in the high byte, as the readers' option words carry it.
        const int16_t m = mode < 256 ? mode : static_cast<int16_t>(mode / 256);
        const char c = character ? character[0] : '\0';
        return frame::newHostString(stripChar(String::fromText(text), c, m));
    });
}

}  // extern "C"
