/* Uses the installed headers and libraries: a table, a cell, a text function. */
#include <stdio.h>
#include <string.h>

#include "koltra.h"

int main(void)
{
    KoltraTable t = ITABNEW(1, 2);
    ITABPUT(t, 1, 2, "installed");
    HostString cell = ITABGET(t, 1, 2);
    HostString check = MODULUS10CALC("7992739871");
    int ok = strcmp(HostStringData(cell), "installed") == 0 && strcmp(HostStringData(check), "3") == 0;
    printf("%s %s\n", HostStringData(cell), HostStringData(check));
    HostStringFree(cell);
    HostStringFree(check);
    ITABDELETE(&t);
    return ok && HostTakeError() == 0 ? 0 : 1;
}
