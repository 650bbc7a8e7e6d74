// Free memory from the MemAvailable line of /proc/meminfo, read at each call.
#include "platform/memory.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string memInfoFile = "/proc/meminfo";

uint64_t availableBytes()
{
    FILE *f = std::fopen(memInfoFile.c_str(), "r");
    if (!f)
        return 0;
    char line[256];
    uint64_t kilobytes = 0;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long long value = 0;
        if (std::strncmp(line, "MemAvailable:", 13) == 0 && std::sscanf(line + 13, "%llu", &value) == 1) {
            // Beyond any real memory, and small enough that the byte count cannot wrap.
            kilobytes = value > (1ULL << 50) ? (1ULL << 50) : value;
            break;
        }
    }
    std::fclose(f);
    return kilobytes * 1024;
}

}  // namespace

extern "C" {

uint64_t GetFreeSpace(uint16_t) { return availableBytes(); }

uint64_t GlobalCompact(uint32_t) { return availableBytes(); }

void PlatformSetMemInfoFile(const char *path) { memInfoFile = path ? path : "/proc/meminfo"; }

}  // extern "C"
