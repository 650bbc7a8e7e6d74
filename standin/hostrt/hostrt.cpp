// Stand-in for the host runtime: host strings, the runtime-error service and the two
// control services, behind a replaceable service table.
#include "hostrt.h"
#include "hostrt/grid.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

struct HostStringRec {
    uint16_t length;
    char bytes[1];  // length bytes, then a NUL
};

namespace {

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
    auto *s = static_cast<HostStringRec *>(std::malloc(offsetof(HostStringRec, bytes) + count + 1u));
    if (!s)
        return nullptr;
    s->length = count;
    if (count)
        std::memcpy(s->bytes, bytes, count);
    s->bytes[count] = 0;
    ++stringsAlive;
    return s;
}

void HostRaiseError(int16_t number) { lastError = number; }

const char *HostStringData(HostString s) { return s ? s->bytes : ""; }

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
