// Wave files found through the DOS view, checked and handed to the program's handler.
#include "platform/sound.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/directories.h"
#include "platform/dos_names.h"

namespace {

// The one handler, shared by sndPlaySound and PlatformSetSoundHandler; while it is null, a wave
// file that is found and checked is accepted without being handed on.
PlatformSoundHandler handler = nullptr;

// A wave file larger than this is not read (nothing a program plays as a sound is).
constexpr std::streamoff kLargestWave = 64L << 20;

// The name is tried as given first; only a bare name (no '\', '/' or ':') is then looked for in
// the Windows directory, joined with exactly one backslash.
bool findWave(const char *name, std::string &path)
{
    if (dosview::hostPath(name, false, path))
        return true;
    if (std::strpbrk(name, "\\/:"))
        return false;
    char directory[256];
    const uint16_t n = GetWindowsDirectory(directory, sizeof directory);
    // A result of 0, or one that fills the whole buffer, is taken as no usable directory.
    if (n == 0 || n >= sizeof directory)
        return false;
    std::string inWindows(directory, n);
    if (inWindows.back() != '\\')
        inWindows += '\\';
    return dosview::hostPath((inWindows + name).c_str(), false, path);
}

bool readWave(const std::string &path, std::string &bytes)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    // Fewer than 12 bytes cannot hold "RIFF" at 0 and "WAVE" at 8, so the compares below stay
    // within the bytes read.
    if (size < 12 || size > kLargestWave)
        return false;
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(bytes.data(), size))
        return false;
    return bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
}

}  // namespace

extern "C" {

int16_t sndPlaySound(const char *name, uint16_t flags)
{
    if (!name)
        return 1;
    std::string path, wave;
    // An empty name gives 0, as a missing file does, while a null name has already given 1 without
    // any lookup.
    if (!*name || !findWave(name, path) || !readWave(path, wave))
        return 0;
    if (!handler)
        return 1;
    return handler(path.c_str(), wave.data(), static_cast<uint32_t>(wave.size()), flags);
}

PlatformSoundHandler PlatformSetSoundHandler(PlatformSoundHandler next)
{
    PlatformSoundHandler previous = handler;
    handler = next;
    return previous;
}

}  // extern "C"
