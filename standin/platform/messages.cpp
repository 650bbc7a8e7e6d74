// Message boxes, beeps and ending the application; see messages.h.
#include "platform/messages.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

PlatformMessageBoxHandler boxHandler = nullptr;
PlatformFatalExitHandler fatalHandler = nullptr;

constexpr int kBeepsKept = 64;
unsigned beeps[kBeepsKept];
int beepCount = 0;

// True when the first locale variable that is set names UTF-8 as its charset.
bool terminalIsUtf8()
{
    // The variables are tried in the order LC_ALL, LC_CTYPE, LANG, and only the first nonempty one
    // decides; LC_ALL="C" with LANG="en_US.UTF-8" gives false.
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *value = std::getenv(name);
        if (!value || !*value)
            continue;
        std::string v(value);
        for (char &c : v)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return v.find("utf-8") != std::string::npos || v.find("utf8") != std::string::npos;
    }
    return false;
}

// Latin-1 text as the terminal shows it.
std::string forTerminal(const char *text)
{
    std::string out;
    if (!text)
        return out;
    const bool utf8 = terminalIsUtf8();
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
        // A Latin-1 byte is the Unicode code point of the same value, so it becomes two UTF-8
        // bytes: 0xE9 gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9. Below 0x80, or on a terminal not
        // in UTF-8, bytes pass unchanged.
        if (utf8 && *p >= 0x80) {
            out += static_cast<char>(0xC0 | (*p >> 6));
            out += static_cast<char>(0x80 | (*p & 0x3F));
        } else {
            out += static_cast<char>(*p);
        }
    }
    return out;
}

struct Button {
    char key;
    const char *label;
    int answer;
};

// The buttons of a style, in the order they are offered.
int buttonsOf(unsigned style, Button *out)
{
    static const Button kOk = {'o', "[O]k", IDOK}, kCancel = {'c', "[C]ancel", IDCANCEL},
                        kAbort = {'a', "[A]bort", IDABORT}, kRetry = {'r', "[R]etry", IDRETRY},
                        kIgnore = {'i', "[I]gnore", IDIGNORE}, kYes = {'y', "[Y]es", IDYES}, kNo = {'n', "[N]o", IDNO};
    int n = 0;
    // Only the low four bits choose the buttons; any value not listed, MB_OK included, offers Ok
    // alone.
    switch (style & 0x0F) {
    case MB_OKCANCEL: out[n++] = kOk; out[n++] = kCancel; break;
    case MB_ABORTRETRYIGNORE: out[n++] = kAbort; out[n++] = kRetry; out[n++] = kIgnore; break;
    case MB_YESNOCANCEL: out[n++] = kYes; out[n++] = kNo; out[n++] = kCancel; break;
    case MB_YESNO: out[n++] = kYes; out[n++] = kNo; break;
    case MB_RETRYCANCEL: out[n++] = kRetry; out[n++] = kCancel; break;
    default: out[n++] = kOk; break;
    }
    return n;
}

// The answer a box gets when nobody can be asked: Abort where offered, else the
// button that gives up (Cancel, No), else the first.
int unattendedAnswer(const Button *buttons, int n)
{
    // Yes/No/Cancel unattended answers IDCANCEL, Yes/No gives IDNO, Abort/Retry/Ignore gives
    // IDABORT, and a lone Ok gives IDOK.
    for (int want : {IDABORT, IDCANCEL, IDNO})
        for (int i = 0; i < n; ++i)
            if (buttons[i].answer == want)
                return want;
    return buttons[0].answer;
}

int askOnTerminal(const char *text, const char *caption, const Button *buttons, int n)
{
    // The texts keep their CR and LF; the terminal gets plain line feeds.
    std::string body = forTerminal(text);
    std::string shown;
    for (size_t i = 0; i < body.size(); ++i)
        if (body[i] != '\r')
            shown += body[i];
    std::fprintf(stderr, "\n=== %s ===\n%s\n", forTerminal(caption).c_str(), shown.c_str());
    // The prompt repeats until the first character of a line, in either case, matches a button's
    // key; an empty line or an unknown letter asks again.
    for (;;) {
        for (int i = 0; i < n; ++i)
            std::fprintf(stderr, "%s%s", i ? " " : "", buttons[i].label);
        std::fprintf(stderr, " ? ");
        std::fflush(stderr);
        char line[64];
        if (!std::fgets(line, sizeof line, stdin))
            return unattendedAnswer(buttons, n);  // input closed: nobody left to ask
        const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
        for (int i = 0; i < n; ++i)
            if (buttons[i].key == key)
                return buttons[i].answer;
    }
}

}  // namespace

extern "C" {

int MessageBox(uintptr_t, const char *text, const char *caption, unsigned style)
{
    // A handler takes every box, and the terminal is never used; null texts reach it as empty
    // strings.
    if (boxHandler)
        return boxHandler(text ? text : "", caption ? caption : "", style);
    // Three is the most buttons any style offers, so buttonsOf never writes past this array.
    Button buttons[3];
    const int n = buttonsOf(style, buttons);
    // Asking needs both ends on a terminal: the prompt goes to stderr and the answer comes from
    // stdin. Otherwise the box returns its unattended answer without printing anything.
    if (isatty(STDIN_FILENO) && isatty(STDERR_FILENO))
        return askOnTerminal(text, caption, buttons, n);
    return unattendedAnswer(buttons, n);
}

PlatformMessageBoxHandler PlatformSetMessageBoxHandler(PlatformMessageBoxHandler handler)
{
    PlatformMessageBoxHandler previous = boxHandler;
    boxHandler = handler;
    return previous;
}

void MessageBeep(unsigned type)
{
    // Beeps past kBeepsKept are counted but their types are dropped.
    if (beepCount < kBeepsKept)
        beeps[beepCount] = type;
    ++beepCount;
}

int PlatformTakeBeeps(unsigned *types, int max)
{
    // The count returned includes beeps whose types were dropped, so it may exceed both `max` and
    // 64. Taking the beeps resets the count.
    const int n = beepCount;
    for (int i = 0; i < n && i < max && i < kBeepsKept; ++i)
        types[i] = beeps[i];
    beepCount = 0;
    return n;
}

void FatalAppExit(unsigned, const char *text)
{
    if (fatalHandler) {
        // With a handler installed, FatalAppExit returns to its caller instead of ending the
        // process.
        fatalHandler(text ? text : "");
        return;
    }
    std::fprintf(stderr, "%s\n", forTerminal(text).c_str());
    std::fflush(stderr);
    // Without a handler the process ends with status 3 once the text has been flushed to stderr.
    std::exit(3);
}

PlatformFatalExitHandler PlatformSetFatalExitHandler(PlatformFatalExitHandler handler)
{
    PlatformFatalExitHandler previous = fatalHandler;
    fatalHandler = handler;
    return previous;
}

}  // extern "C"
