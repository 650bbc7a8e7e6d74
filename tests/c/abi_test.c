/* The public headers compile as C, and a C program can drive the libraries. */
#include <stdio.h>
#include <string.h>

#include "koltra.h"
#include "koltravtss.h"

static int failures = 0;

#define CHECK(cond)                                                         \
    do {                                                                    \
        if (!(cond)) {                                                      \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                     \
        }                                                                   \
    } while (0)

static int textIs(HostString s, const char *expected)
{
    int same = HostStringLength(s) == strlen(expected) && memcmp(HostStringData(s), expected, strlen(expected)) == 0;
    HostStringFree(s);
    return same;
}

int main(void)
{
    KoltraTable t = ITABNEW(3, 2);
    double half = 0.5;
    CHECK(t != NULL);
    ITABPUT(t, 1, 1, "alpha");
    ITABPUTINT(t, 2, 1, -5);
    ITABPUTREAL(t, 3, 2, &half);
    CHECK(textIs(ITABGET(t, 1, 1), "alpha"));
    CHECK(ITABGETINT(t, 2, 1) == -5);
    CHECK(textIs(ITABGET(t, 3, 2), ".5"));
    CHECK(ITABGETNUMLINES(t) == 3);
    CHECK(ITABUSED() == 1);

    /* Lines inserted, sorted and found. */
    CHECK(ITABINSERTLINE(t, 4) == 1);
    ITABPUT(t, 4, 1, "Beta");
    ITABFASTSORT(t, 1); /* byte order: "", "-5", "Beta", "alpha" */
    CHECK(textIs(ITABGET(t, 2, 1), "-5"));
    CHECK(textIs(ITABGET(t, 4, 1), "alpha"));
    CHECK(ITABFIND(t, "alp", 1, 1, 1024) == 4);
    CHECK(ITABFINDGE(t, "Beta", 1) == 3);
    CHECK(ITABINSERTLINE(t, 9) == 0);
    CHECK(HostTakeError() == 51);
    CHECK(ITABGETNUMLINES(t) == 4);

    /* Found by ordinal as well as by name. */
    typedef int16_t (*NumLines)(KoltraTable);
    CHECK((NumLines)KoltraProcByOrdinal(50) == ITABGETNUMLINES);

    CHECK(ITABDELETE(&t) == 0);
    CHECK(t == NULL);
    CHECK(ITABDELETE(&t) == 0);
    CHECK(HostTakeError() == 420);
    CHECK(HostStringsAlive() == 0);

    if (failures == 0)
        puts("c_abi_test: all checks passed");
    return failures == 0 ? 0 : 1;
}
