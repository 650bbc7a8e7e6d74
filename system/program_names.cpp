/*
 * Asks the platform for the running task's module name and for a window's class name, and copies
 * each into a String, with fallbacks for a missing task, handle 0 or a failed lookup.
 */
#include "system/program_names.h"

#include <cstring>

#include "platform/task.h"
#include "platform/windows.h"

namespace koltra {

String appName()
{
    TaskEntry entry;
    std::memset(&entry, 0, sizeof entry);
    entry.size = sizeof entry;
    if (!TaskFindHandle(&entry, GetCurrentTask()))
        return String::fromText("?");
    // Forces a closing 0 byte so that fromText stops inside the field.
    entry.moduleName[sizeof entry.moduleName - 1] = 0;
    return String::fromText(entry.moduleName);
}

String windowClassName(int16_t window)
{
    if (window == 0)
        return String::fromText("()");
    char buffer[256];
    const int16_t n = GetClassName(static_cast<uint16_t>(window), buffer, 255);
    return n > 0 ? String::fromBytes(buffer, n) : String();
}

}  // namespace koltra
