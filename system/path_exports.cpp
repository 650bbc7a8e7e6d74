// Exports that complete a path or take a file name apart, on the text alone.
#include "host/frame.h"
#include "koltra.h"
#include "system/path_names.h"

using namespace koltra;

namespace {

HostString nameResult(const char *name, String (*operation)(const String &))
{
    return frame::withTexts({name}, [&] { return frame::newHostString(operation(String::fromText(name))); });
}

}  // namespace

extern "C" {

HostString FULLPATH(const char *name) { return nameResult(name, absolutePath); }

HostString FILEFIND(const char *name) { return nameResult(name, absolutePath); }

HostString FILEGETPATH(const char *name) { return nameResult(name, pathPart); }

HostString FILEGETNAME(const char *name) { return nameResult(name, namePart); }

HostString FILEGETFILENAME(const char *name) { return nameResult(name, fileNamePart); }

HostString FILEGETEXT(const char *name) { return nameResult(name, extensionPart); }

}  // extern "C"
