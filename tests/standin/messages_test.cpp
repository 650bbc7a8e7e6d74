// The platform's message boxes, beeps, ending the application and the environment
// block: what a program installs, what happens without it, and who is asked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/messages.h"
#include "support/temp_drive.h"

extern char **environ;

namespace {

std::vector<std::string> asked;

int answerRetry(const char *text, const char *caption, unsigned style)
{
    asked.push_back(std::string(caption) + "|" + text + "|" + std::to_string(style));
    return IDRETRY;
}

TEST(MessageBox, InstalledHandlerAnswersAndNullRestoresTheDefault)
{
    asked.clear();
    EXPECT_EQ(PlatformSetMessageBoxHandler(answerRetry), nullptr);
    EXPECT_EQ(MessageBox(0, "text", "caption", MB_ABORTRETRYIGNORE | MB_ICONSTOP), IDRETRY);
    EXPECT_EQ(MessageBox(0, nullptr, nullptr, MB_OK), IDRETRY);
    EXPECT_EQ(asked, (std::vector<std::string>{"caption|text|18", "||0"}));
    EXPECT_EQ(PlatformSetMessageBoxHandler(nullptr), answerRetry);
}

TEST(MessageBox, WithoutATerminalTheAnswerGivesUp)
{
    // The test runner's input is not a terminal, so nobody is asked.
    if (isatty(0) && isatty(2))
        GTEST_SKIP() << "run from a terminal";
    struct Case {
        unsigned style;
        int answer;
    } cases[] = {
        {MB_ABORTRETRYIGNORE | MB_ICONSTOP, IDABORT},
        {MB_YESNO | MB_ICONSTOP, IDNO},
        {MB_OKCANCEL, IDCANCEL},
        {MB_RETRYCANCEL, IDCANCEL},
        {MB_YESNOCANCEL, IDCANCEL},
        {MB_OK, IDOK},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(MessageBox(0, "t", "c", c.style), c.answer);
    }
}

TEST(MessageBeep, RecordedInOrderAndClearedWhenTaken)
{
    PlatformTakeBeeps(nullptr, 0);
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBeep(MB_ICONSTOP);
    MessageBeep(0);
    unsigned types[2] = {99, 99};
    EXPECT_EQ(PlatformTakeBeeps(types, 2), 3);  // three beeps, two types asked for
    EXPECT_EQ(types[0], unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(types[1], unsigned(MB_ICONSTOP));
    EXPECT_EQ(PlatformTakeBeeps(types, 2), 0);
    for (int i = 0; i < 100; ++i)
        MessageBeep(MB_ICONSTOP);
    EXPECT_EQ(PlatformTakeBeeps(nullptr, 0), 100);  // counted beyond what is kept
}

std::string fatalText;
void rememberFatal(const char *text) { fatalText = text; }

TEST(FatalAppExit, HandlerReturnsInsteadOfEnding)
{
    EXPECT_EQ(PlatformSetFatalExitHandler(rememberFatal), nullptr);
    FatalAppExit(0, "GOING");
    EXPECT_EQ(fatalText, "GOING");
    EXPECT_EQ(PlatformSetFatalExitHandler(nullptr), rememberFatal);
}

TEST(FatalAppExitDeathTest, DefaultWritesTheTextAndExitsWithStatus3)
{
    EXPECT_EXIT(FatalAppExit(0, "ABNORMAL PROGRAM TERMINATION"), ::testing::ExitedWithCode(3),
                "ABNORMAL PROGRAM TERMINATION");
}

TEST(GetDOSEnvironment, TextsOfEnvironInOrderEndedByAnEmptyText)
{
    setenv("KOLTRA_TEST_BLOCK", "x=y", 1);
    const char *block = GetDOSEnvironment();
    char **e = environ;
    const char *p = block;
    for (; *p; p += std::strlen(p) + 1, ++e) {
        ASSERT_NE(*e, nullptr);
        if (std::strncmp(*e, "PATH=/", 6) != 0) {  // shown in DOS form, below
            EXPECT_STREQ(p, *e);
        }
    }
    EXPECT_EQ(*e, nullptr);
    // A change shows at the next call, not in the block already handed out.
    unsetenv("KOLTRA_TEST_BLOCK");
    bool found = false;
    for (p = GetDOSEnvironment(); *p; p += std::strlen(p) + 1)
        found = found || std::strcmp(p, "KOLTRA_TEST_BLOCK=x=y") == 0;
    EXPECT_FALSE(found);
}

// The PATH text of the block.
std::string blockPath()
{
    for (const char *p = GetDOSEnvironment(); *p; p += std::strlen(p) + 1)
        if (std::strncmp(p, "PATH=", 5) == 0)
            return p + 5;
    return "<none>";
}

TEST(GetDOSEnvironment, PathInHostFormIsShownInDosForm)
{
    const char *old = std::getenv("PATH");
    const std::string saved = old ? old : "";
    temp_drive::Drive drive('W');
    struct Case {
        std::string path, shown;
    } cases[] = {
        {"/usr/bin:/bin", "C:\\usr\\bin;C:\\bin"},
        {"/usr/local/bin/:/", "C:\\usr\\local\\bin;C:\\"},
        {"/usr/bin::.:relative:/bin", "C:\\usr\\bin;C:\\bin"},  // no DOS name reaches a relative one
        {drive.root() + "/WINDOWS:/usr/bin", "W:\\WINDOWS;C:\\usr\\bin"},  // the drive holding it
        {"C:\\DOS;C:\\WINDOWS", "C:\\DOS;C:\\WINDOWS"},  // DOS form already
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        setenv("PATH", c.path.c_str(), 1);
        EXPECT_EQ(blockPath(), c.shown);
    }
    // When C: is another folder, host folders outside every drive are left out.
    setenv("KOLTRA_DRIVE_C", drive.root().c_str(), 1);
    DosViewReload();
    setenv("PATH", ("/usr/bin:" + drive.root() + "/WINDOWS/SYSTEM").c_str(), 1);
    EXPECT_EQ(blockPath(), "C:\\WINDOWS\\SYSTEM");  // C: wins the tie with W:
    unsetenv("KOLTRA_DRIVE_C");
    DosViewReload();
    setenv("PATH", saved.c_str(), 1);
}

}  // namespace
