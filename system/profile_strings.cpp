#include "system/profile_strings.h"

#include <sys/mman.h>

#include <cstring>

#include "platform/profile.h"
#include "platform/windows.h"
#include "system/upper_text.h"
#include "text/search.h"

namespace koltra {
namespace {

// The message's long parameter carries the section's address, and a message parameter
// is 32 bits wide: the name is copied to a page in the low 2 GB for the time of the
// call. Where no such page can be had, the parameter is 0 (no section named).
class LowCopy {
public:
    explicit LowCopy(const char *text)
    {
#ifdef MAP_32BIT
        if (!text)
            return;
        size_ = std::strlen(text) + 1;
        void *page = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
        if (page == MAP_FAILED || reinterpret_cast<uintptr_t>(page) + size_ > 0x7FFFFFFF) {
            if (page != MAP_FAILED)
                munmap(page, size_);
            return;
        }
        std::memcpy(page, text, size_);
        page_ = page;
#else
        (void)text;
#endif
    }
    ~LowCopy()
    {
        if (page_)
            munmap(page_, size_);
    }
    LowCopy(const LowCopy &) = delete;
    LowCopy &operator=(const LowCopy &) = delete;

    int32_t param() const { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(page_)); }

private:
    void *page_ = nullptr;
    size_t size_ = 0;
};

}  // namespace

String profileString(const char *file, const char *section, const char *key)
{
    char buffer[kProfileValueLimit + 1];
    const int n = GetPrivateProfileString(section, key, "", buffer, sizeof buffer, file);
    return String::fromBytes(buffer, n);
}

bool namesWinIni(std::string_view fileName)
{
    return findText(String::fromText("WIN.INI"), upperText(fileName), 1) > 0;
}

bool putProfileString(const char *file, const char *section, const char *key, const char *value)
{
    const bool written = WritePrivateProfileString(section, key, value, file) != 0;
    if (file && namesWinIni(file)) {
        const LowCopy name(section);
        SendMessage(HWND_BROADCAST, WM_WININICHANGE, 0, name.param());
    }
    return written;
}

}  // namespace koltra
