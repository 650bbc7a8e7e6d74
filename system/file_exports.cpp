// Exports that ask about one file through a directory listing.
#include "host/frame.h"
#include "koltra.h"
#include "system/file_queries.h"

using namespace koltra;

extern "C" {

// -1 for a file that was found and 0 otherwise.
int16_t FILEEXIST(const char *name)
{
    return frame::withTexts({name}, [&]() -> int16_t { return fileExists(String::fromText(name)) ? -1 : 0; });
}

// The first match's date as YYYYMMDD, or empty when nothing matched.
HostString FILEGETDATE(const char *name)
{
    return frame::withTexts({name}, [&] { return frame::newHostString(fileDate(String::fromText(name))); });
}

// HHMMSS: fileTime strips the colons from the listing's time column.
HostString FILEGETTIME(const char *name)
{
    return frame::withTexts({name}, [&] { return frame::newHostString(fileTime(String::fromText(name))); });
}

// The size column of the first match, converted from its text to a number.
int32_t FILEGETSIZE(const char *name)
{
    return frame::withTexts({name}, [&] { return fileSize(String::fromText(name)); });
}

HostString FILEGETATTR(const char *name)
{
    return frame::withTexts({name}, [&] { return frame::newHostString(fileAttributes(String::fromText(name))); });
}

}  // extern "C"
