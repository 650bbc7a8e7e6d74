// Stand-in for the host runtime: host strings, the runtime-error service and the two
// control services, behind a replaceable service table.
#include "hostrt.h"
#include "hostrt/grid.h"

#include <cstdlib>
#include <cstring>
#include <new>

// A host string is one malloc block: this header, then the bytes and a NUL. The bytes
// are reached through the block's own char storage, not through an array member that
// would be indexed past its declared size.
struct HostStringRec {
    uint16_t length;
};

namespace {

char *bytesOf(HostString s) { return reinterpret_cast<char *>(s) + sizeof(HostStringRec); }

int16_t lastError = 0;
int32_t stringsAlive = 0;

const HostServiceTable defaults = {HostCreateString, HostRaiseError, hostrt::gridControlFromWindow,
                                   hostrt::gridSetProperty};
HostServiceTable current = defaults;

}  // namespace

extern "C" {

const HostServiceTable *HostServices(void) { return &current; }

void HostInstallServices(const HostServiceTable *table)
{
    current = defaults;
    if (!table)
        return;
    if (table->createString)
        current.createString = table->createString;
    if (table->raiseError)
        current.raiseError = table->raiseError;
    if (table->controlFromWindow)
        current.controlFromWindow = table->controlFromWindow;
    if (table->setControlProperty)
        current.setControlProperty = table->setControlProperty;
}

HostString HostCreateString(const char *bytes, uint16_t count)
{
    void *block = std::malloc(sizeof(HostStringRec) + count + 1u);
    if (!block)
        return nullptr;
    HostString s = new (block) HostStringRec{count};
    char *text = bytesOf(s);
    if (count)
        std::memcpy(text, bytes, count);
    text[count] = 0;
    ++stringsAlive;
    return s;
}

void HostRaiseError(int16_t number) { lastError = number; }

const char *HostStringData(HostString s) { return s ? bytesOf(s) : ""; }

uint16_t HostStringLength(HostString s) { return s ? s->length : 0; }

void HostStringFree(HostString s)
{
    if (!s)
        return;
    --stringsAlive;
    std::free(s);
}

int32_t HostStringsAlive(void) { return stringsAlive; }

int16_t HostTakeError(void)
{
    int16_t e = lastError;
    lastError = 0;
    return e;
}

}  // extern "C"
