// GETAPPNAME, GETWINCLASSNAME, SOUND, TRACE and TRACESTR through the library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "koltra.h"
#include "platform/debug_output.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include "platform/windows.h"
#include "support/host.h"
#include "support/temp_drive.h"

namespace {

using temp_drive::Drive;
using testing_support::take;

// Drains the beeps recorded so far, at most 64 of them; std::min keeps the copy inside the array
// if PlatformTakeBeeps reports more than it was given room for.
std::vector<unsigned> takeBeeps()
{
    unsigned types[64];
    const int n = PlatformTakeBeeps(types, 64);
    return std::vector<unsigned>(types, types + std::min(n, 64));
}

TEST(EnvironmentExports, ProgramAndWindowNames)
{
    // The program name comes back upper-cased and cut to eight characters, so the test binary
    // export_tests reads as EXPORT_T.
    EXPECT_EQ(take(GETAPPNAME()), "EXPORT_T");  // export_tests
    const uint16_t window = PlatformRegisterWindow("ThunderForm", nullptr);
    const uint16_t unnamed = PlatformRegisterWindow("", nullptr);
    const std::string longName(300, 'k');
    // A 300-byte class name is registered so the case table can show that GETWINCLASSNAME hands
    // back only 254 of its bytes.
    const uint16_t longClass = PlatformRegisterWindow(longName.c_str(), nullptr);
    ASSERT_NE(window, 0);
    struct Case {
        int16_t handle;
        std::string name;
    } cases[] = {
        {static_cast<int16_t>(window), "ThunderForm"},
        {static_cast<int16_t>(longClass), std::string(254, 'k')},  // 255 bytes with the 0
        {static_cast<int16_t>(unnamed), ""},
        {0, "()"},
        {static_cast<int16_t>(0x7FF3), ""},  // never registered
        {-1, ""},                            // 0xFFFF addresses all windows, names none
    };
    // Handle 0 gives the text "()", while an unknown handle and -1 (0xFFFF) both give an empty
    // string.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.handle);
        EXPECT_EQ(take(GETWINCLASSNAME(c.handle)), c.name);
    }
    PlatformDestroyWindow(window);
    PlatformDestroyWindow(unnamed);
    PlatformDestroyWindow(longClass);
    // Once the window is destroyed, its old handle names nothing.
    EXPECT_EQ(take(GETWINCLASSNAME(static_cast<int16_t>(window))), "");
}

int plays = 0;
std::string playedPath;
// Sound handler that counts its calls and keeps the last path it was given. It returns 1 only for
// SND_ASYNC, so a SOUND result of 1 also shows that the file was played asynchronously.
int16_t countPlay(const char *path, const void *, uint32_t, uint16_t flags)
{
    ++plays;
    playedPath = path;
    return flags == SND_ASYNC ? 1 : 99;
}

TEST(EnvironmentExports, SoundPlaysAWaveFileOrChoosesABeep)
{
    Drive d('W');
    // The length 16 is passed explicitly because the literal holds 0 bytes: "RIFF", a four-byte
    // size, "WAVE" and "fmt ".
    const std::string wave = std::string("RIFF\x04\0\0\0WAVEfmt ", 16);
    d.write("ding.wav", wave);
    d.write("WINDOWS/tada.wav", wave);
    d.write("notwave.wav", "plain text, no wave");
    PlatformSetSoundHandler(countPlay);
    // Throws away beeps left by earlier tests, so each case sees only the beeps it caused.
    takeBeeps();
    struct Case {
        std::string name;
        int16_t result;
        int played;                  // 1 when the handler got it
        std::vector<unsigned> beeps;  // the beeps heard
    } cases[] = {
        {d.dos("ding.wav"), 1, 1, {}},
        {d.dos("DING.WAV"), 1, 1, {}},
        {"tada.wav", 1, 1, {}},                   // only in the Windows directory
        {d.dos("notwave.wav"), 0, 0, {}},         // found, but the player refuses it
        {d.dos("none.wav"), 0, 0, {0}},           // no such file: the default beep
        {"@nothing", 0, 0, {0}},
        {"!", 0, 0, {0x30}},
        {"?", 0, 0, {0x20}},
        {"*", 0, 0, {0x40}},
        {".", 0, 0, {0x10}},
        {"-", 0, 0, {0xFFFF}},
        {"+", 0, 0, {0}},
        {"", 0, 0, {0}},
        {"5 beeps", 0, 0, {0}},                   // a digit is no file name
        {"\xE9t\xE9.wav", 0, 0, {0}},             // above 127: negative, so a beep
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        plays = 0;
        EXPECT_EQ(SOUND(c.name.c_str()), c.result);
        EXPECT_EQ(plays, c.played);
        EXPECT_EQ(takeBeeps(), c.beeps);
    }
    // This holds the last path the handler saw, which comes from the tada.wav case because later
    // cases never reach the handler. It is a host path, so SOUND turns the DOS name into one
    // before playing.
    EXPECT_EQ(playedPath, d.host("WINDOWS/tada.wav"));
    EXPECT_EQ(SOUND(nullptr), 0);
    EXPECT_EQ(takeBeeps(), std::vector<unsigned>{0});
    // Unhooks the handler so later tests do not call countPlay.
    PlatformSetSoundHandler(nullptr);
}

std::vector<std::string> traced;
void recordTrace(const char *text) { traced.push_back(text); }

TEST(EnvironmentExports, TraceWritesToTheDebugOutput)
{
    traced.clear();
    PlatformSetDebugOutputHandler(recordTrace);
    TRACE("first");
    TRACESTR("second");
    TRACE(nullptr);
    TRACESTR("");
    const std::string tooLong(32768, 't');  // cannot be held: nothing is written
    TRACE(tooLong.c_str());
    TRACESTR(tooLong.c_str());
    PlatformSetDebugOutputHandler(nullptr);
    // Read in call order: TRACE sends its text and then a separate "\r\n", while TRACESTR sends
    // only its text. A null TRACE still sends the line end, and an empty TRACESTR still makes one
    // empty write.
    EXPECT_EQ(traced, (std::vector<std::string>{"first", "\r\n", "second", "\r\n", ""}));
}

}  // namespace
