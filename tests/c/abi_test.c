/* The public headers compile as C, and a C program can drive the libraries. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "koltra.h"
#include "koltravtss.h"

/* Counts failed checks, so the run goes on past the first failure; the count decides the exit
   status at the end. */
static int failures = 0;

/* The do/while(0) wrapper makes CHECK(...); act as one statement, even inside an unbraced if. The
   stringized condition goes into the report. */
#define CHECK(cond)                                                         \
    do {                                                                    \
        if (!(cond)) {                                                      \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                     \
        }                                                                   \
    } while (0)

/* Frees the string it is given, so each HostString result handed to it is released. The final
   HostStringsAlive check depends on that. */
static int textIs(HostString s, const char *expected)
{
    /* Compares the lengths first, so a result with an extra or missing trailing byte fails even
       when the shared bytes match. */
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
    /* The real goes in through a pointer and reads back as the text ".5", with no leading zero. */
    ITABPUTREAL(t, 3, 2, &half);
    CHECK(textIs(ITABGET(t, 1, 1), "alpha"));
    CHECK(ITABGETINT(t, 2, 1) == -5);
    CHECK(textIs(ITABGET(t, 3, 2), ".5"));
    CHECK(ITABGETNUMLINES(t) == 3);
    /* Only t exists at this point, so exactly one table is in use. */
    CHECK(ITABUSED() == 1);

    /* Lines inserted, sorted and found. */
    CHECK(ITABINSERTLINE(t, 4) == 1);
    ITABPUT(t, 4, 1, "Beta");
    ITABFASTSORT(t, 1); /* byte order: "", "-5", "Beta", "alpha" */
    CHECK(textIs(ITABGET(t, 2, 1), "-5"));
    CHECK(textIs(ITABGET(t, 4, 1), "alpha"));
    CHECK(ITABFIND(t, "alp", 1, 1, 1024) == 4);
    /* Gives 3, the sorted line that holds exactly "Beta". */
    CHECK(ITABFINDGE(t, "Beta", 1) == 3);
    CHECK(ITABINSERTLINE(t, 9) == 0);
    CHECK(HostTakeError() == 51);
    CHECK(ITABGETNUMLINES(t) == 4);

    /* Found by ordinal as well as by name. */
    typedef int16_t (*NumLines)(KoltraTable);
    /* The cast gives both sides the same function-pointer type, so the export found by ordinal 50
       can be compared with ITABGETNUMLINES. */
    CHECK((NumLines)KoltraProcByOrdinal(50) == ITABGETNUMLINES);

    /* The handle goes in by address, so the delete sets it to NULL. A second delete on the null
       handle still returns 0 but records error 420. */
    CHECK(ITABDELETE(&t) == 0);
    CHECK(t == NULL);
    CHECK(ITABDELETE(&t) == 0);
    CHECK(HostTakeError() == 420);

    /* Text, numbers and check digits, with the position variable of SUBST. */
    {
        int16_t position = 1;
        CHECK(textIs(PICKWORDS("a b c d", 2, 2, 32), "b c"));
        /* The one replacement turns "abab" into "Xab", and position comes back as 2, just after
           the inserted X. */
        CHECK(textIs(SUBST("ab", "X", "abab", &position), "Xab"));
        CHECK(position == 2);
        /* The search starts at position 3, so it skips the b at 2 and finds the one at 5. */
        CHECK(FIND("b", "abcabc", 3) == 5);
        /* "1,234.50" is 8 characters, so width 10 adds two leading spaces. */
        CHECK(textIs(FORMNUM(1234.5, 2, 10, " ,."), "  1,234.50"));
        CHECK(textIs(NUM0(7, 3), "007"));
        CHECK(textIs(MODULUS11("1234567"), "12345674"));
        /* True comes back as -1. */
        CHECK(MODULUS10VALID("79927398713") == -1);
    }

    /* Dates: outputs through 16-bit references, a text result, the day-count error. */
    {
        int16_t year = 0, month = 0, day = 0, reserved = 5, dayOfYear = 0;
        double principal = 1000.0, rate = 10.0;
        int32_t n = GETDAYNUMBER("31.12.1995", "dd.mm.yyyy");
        CHECK(n == 71587);
        /* reserved goes in as 5 and must come out unchanged. */
        CHECK(GETDATEINFO(n, &year, &month, &day, &reserved, &dayOfYear) == 31);
        CHECK(year == 1995 && month == 12 && day == 31 && dayOfYear == 365 && reserved == 5);
        CHECK(textIs(GETDATESTR(n, "YYYY-MM-DD"), "1995-12-31"));
        CHECK(GETNUMDAYS("19950131", "19950301", "YYYYMMDD", 1) == 31);
        /* Month 13 makes the first date invalid, which gives -1 and error 290. */
        CHECK(GETNUMDAYS("19951301", "19950301", "YYYYMMDD", 0) == -1);
        CHECK(HostTakeError() == 290);
        /* Ten percent of 1000 over one year is exactly 100. */
        CHECK(INTEREST("19960101", "19970101", "YYYYMMDD", &principal, &rate, 0) == 100.0);
    }

    /* Ciphers: what ENCRYPT returns goes back in as a C string. */
    {
        HostString c = ENCRYPT("Konto 4711", "Schluessel");
        /* 10 data bytes, one flag byte for each started group of six (2), and two more bytes. */
        CHECK(HostStringLength(c) == 10 + 2 + 2);
        /* The data serves as a C string because the ciphertext holds no 0 byte. c itself is freed
           separately, since textIs frees only the DECRYPT result. */
        CHECK(textIs(DECRYPT(HostStringData(c), "Schluessel"), "Konto 4711"));
        HostStringFree(c);
        c = ENCRYPTZ("Konto 4711", "Schluessel");
        CHECK(textIs(DECRYPTZ(HostStringData(c), "Schluessel"), "Konto 4711"));
        HostStringFree(c);
    }

    /* A text cut into a table, written as a binary table file and read back. */
    {
        char name[64];
        /* The quotes keep b;c as one field, so the text splits into three parts. */
        KoltraTable parts = ITABFROMSTRING("a;\"b;c\";d", ";"), back;
        CHECK(ITABGETNUMLINES(parts) == 3);
        /* The process id keeps the file names of parallel runs apart. */
        snprintf(name, sizeof name, "C:/tmp/koltra_c_abi_%ld.tab", (long)getpid());
        CHECK(ITABWRITE(parts, name, 1, 0) == 0);
        back = ITABREAD(name, 1, 0);
        CHECK(back != NULL && ITABGETNUMLINES(back) == 3);
        CHECK(textIs(ITABGET(back, 2, 1), "b;c"));
        /* A null table writes nothing, returns -1 and records error 420, the same error as
           deleting a null handle. */
        CHECK(ITABWRITE(NULL, name, 1, 0) == -1 && HostTakeError() == 420);  /* nothing written */
        /* Skips the leading "C:", so the file is removed by its path from /tmp. */
        remove(name + 2);
        ITABDELETE(&back);
        ITABDELETE(&parts);
    }

    /* Every HostString returned above must have been freed by now. */
    CHECK(HostStringsAlive() == 0);

    if (failures == 0)
        puts("c_abi_test: all checks passed");
    return failures == 0 ? 0 : 1;
}
