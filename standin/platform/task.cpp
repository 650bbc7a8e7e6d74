// The one task: the calling program, named after its executable file.
#include "platform/task.h"

#include <unistd.h>

#include <cstring>
#include <string>

namespace {

constexpr uint16_t kTask = 0x1F07;

static_assert(sizeof(TaskEntry) == 40, "the record's size is part of the interface");

std::string moduleName()
{
    char path[4096];
    // readlink writes no 0 byte, so the name is built from its count; a failed or empty result
    // gives an empty name, which TaskFindHandle turns into 0.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "";
    std::string name(path, static_cast<size_t>(n));
    // Only the last extension goes: "/opt/my.app.bin" becomes "my.app", then "MY.APP". Without a
    // '/', npos + 1 is 0 and the whole name stays.
    name = name.substr(name.find_last_of('/') + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos)
        name.resize(dot);
    if (name.size() > 8)
        name.resize(8);
    for (char &c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return name;
}

}  // namespace

extern "C" {

uint16_t GetCurrentTask(void) { return kTask; }

int16_t TaskFindHandle(TaskEntry *entry, uint16_t task)
{
    if (!entry || entry->size != sizeof(TaskEntry) || task != kTask)
        return 0;
    const std::string name = moduleName();
    if (name.empty())
        return 0;
    // Every field after `size` is cleared, so the name of at most 8 bytes in the 9-byte field
    // always ends in a 0 byte.
    std::memset(reinterpret_cast<char *>(entry) + sizeof entry->size, 0, sizeof(TaskEntry) - sizeof entry->size);
    entry->task = kTask;
    std::memcpy(entry->moduleName, name.data(), name.size());
    return 1;
}

}  // extern "C"
