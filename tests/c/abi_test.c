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

    /* Found by ordinal as well as by name. */
    typedef int16_t (*NumLines)(KoltraTable);
    CHECK((NumLines)KoltraProcByOrdinal(50) == ITABGETNUMLINES);

    CHECK(ITABDELETE(&t) == 0);
    CHECK(t == NULL);
    CHECK(ITABDELETE(&t) == 0);
    CHECK(HostTakeError() == 420);

    /* Text, numbers and check digits, with the position variable of SUBST. */
    int16_t position = 1;
    CHECK(textIs(PICKWORDS("a b c d", 2, 2, 32), "b c"));
    CHECK(textIs(SUBST("ab", "X", "abab", &position), "Xab"));
    CHECK(position == 2);
    CHECK(FIND("b", "abcabc", 3) == 5);
    CHECK(textIs(FORMNUM(1234.5, 2, 10, " ,."), "  1,234.50"));
    CHECK(textIs(NUM0(7, 3), "007"));
    CHECK(textIs(MODULUS11("1234567"), "12345674"));
    CHECK(MODULUS10VALID("79927398713") == -1);

    CHECK(HostStringsAlive() == 0);

    if (failures == 0)
        puts("c_abi_test: all checks passed");
    return failures == 0 ? 0 : 1;
}
