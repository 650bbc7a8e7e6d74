/*
 * demo.c - a small program that uses KOLTRA the way an application does.
 *
 * Usage: demo [data file] [folder]
 * The sheet made from the data is saved as .xlsx and CSV into the folder, or into a
 * temporary folder that is removed at the end.
 * The data file holds lines of four fields separated by ';' (code, name, quantity,
 * price), in Latin-1. The demonstration loads it into a table and shows what the
 * exports make of it. stock.csv, beside it, is read as a CSV file with a title line,
 * sorted, written as a binary table file into a temporary folder and read back.
 * Texts are printed in the terminal's character set.
 */
#define _DEFAULT_SOURCE /* mkdtemp */
#include <errno.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "koltra.h"
#include "koltravtss.h"
#include "vtssdll.h"

/* The conversion from Latin-1, the libraries' character set, to the terminal's;
   (iconv_t)-1 when the terminal reads Latin-1 itself or iconv cannot convert. */
static iconv_t toTerminal = (iconv_t)-1;

static void openTerminalConversion(void)
{
    char target[80];
    setlocale(LC_CTYPE, "");
    const char *codeset = nl_langinfo(CODESET);
    if (strcmp(codeset, "ISO-8859-1") == 0)
        return;
    /* Characters the terminal lacks become their nearest look-alikes. */
    snprintf(target, sizeof target, "%s//TRANSLIT", codeset);
    toTerminal = iconv_open(target, "ISO-8859-1");
}

/* A Latin-1 text in the terminal's character set. The result lives in one of four
   buffers, so that up to four texts can be printed by one printf. */
static const char *forTerminal(const char *latin1)
{
    static char buffers[4][1024];
    static int next = 0;
    if (toTerminal == (iconv_t)-1)
        return latin1;
    char *out = buffers[next];
    next = (next + 1) % 4;
    char *in = (char *)latin1, *to = out;
    size_t inLeft = strlen(latin1), outLeft = sizeof buffers[0] - 1;
    iconv(toTerminal, NULL, NULL, NULL, NULL);
    while (inLeft > 0 && iconv(toTerminal, &in, &inLeft, &to, &outLeft) == (size_t)-1) {
        if (errno != EILSEQ || outLeft == 0)
            break; /* a text too long for the buffer is cut */
        *to++ = '?';
        --outLeft;
        ++in;
        --inLeft;
    }
    *to = 0;
    return out;
}

/* Prints a host string (and frees it). */
static void show(const char *label, HostString s)
{
    printf("  %-34s \"%s\"\n", label, forTerminal(HostStringData(s)));
    HostStringFree(s);
}

/* Splits one line at ';' into at most `max` fields, in place. */
static int split(char *line, char **fields, int max)
{
    int n = 0;
    char *p = line;
    line[strcspn(line, "\r\n")] = 0;
    while (n < max) {
        fields[n++] = p;
        p = strchr(p, ';');
        if (!p)
            break;
        *p++ = 0;
    }
    return n;
}

static KoltraTable loadInventory(const char *path)
{
    char line[512];
    int16_t lines = 0;
    FILE *f = fopen(path, "rb");
    if (!f) {
        perror(path);
        return NULL;
    }
    while (fgets(line, sizeof line, f))
        ++lines;
    rewind(f);

    KoltraTable t = ITABNEW(lines, 4);
    ITABPUT(t, 0, 1, "Code");
    ITABPUT(t, 0, 2, "Name");
    ITABPUT(t, 0, 3, "Quantity");
    ITABPUT(t, 0, 4, "Price");
    for (int16_t l = 1; l <= lines && fgets(line, sizeof line, f); ++l) {
        char *fields[4];
        int n = split(line, fields, 4);
        for (int16_t c = 0; c < n; ++c)
            ITABPUT(t, l, (int16_t)(c + 1), fields[c]);
    }
    fclose(f);
    return t;
}

static void demoTables(const char *path)
{
    printf("Tables\n");
    KoltraTable inventory = loadInventory(path);
    if (!inventory)
        exit(1);
    int16_t lines = ITABGETNUMLINES(inventory);
    printf("  %s: %d lines x %d columns, %ld bytes\n", path, lines, ITABGETNUMCOLUMNS(inventory),
           (long)ITABGETSIZE(inventory));
    for (int16_t l = 1; l <= lines; ++l) {
        HostString code = ITABGET(inventory, l, 1);
        double price = ITABGETREAL(inventory, l, 4);
        printf("  line %d: %-14s quantity %6d  price %.4f\n", l, forTerminal(HostStringData(code)),
               ITABGETINT(inventory, l, 3), price);
        HostStringFree(code);
    }
    printf("  widest name: %d bytes; widest quantity including its title: %d\n", ITABGETCOLWIDTH(inventory, 2),
           ITABGETCOLWIDTH(inventory, -3));

    /* Numbers go in as text and come back as numbers. */
    KoltraTable totals = ITABNEW(3, 2);
    double third = 1.0 / 3.0, big = 123456789.123456789, negative = -0.5;
    ITABPUTINT(totals, 1, 1, -32768);
    ITABPUTLONG(totals, 1, 2, 65541);
    ITABPUTREAL(totals, 2, 1, &third);
    ITABPUTREAL(totals, 2, 2, &big);
    ITABPUTREAL(totals, 3, 1, &negative);
    show("integer -32768 stored as", ITABGET(totals, 1, 1));
    show("long 65541 stored as", ITABGET(totals, 1, 2));
    printf("  %-34s %d (low 16 bits), %ld\n", "65541 read as integer and long", ITABGETINT(totals, 1, 2),
           (long)ITABGETLONG(totals, 1, 2));
    show("1/3 stored as", ITABGET(totals, 2, 1));
    show("123456789.123456789 stored as", ITABGET(totals, 2, 2));
    show("-0.5 stored as", ITABGET(totals, 3, 1));
    show("a cell past the last column", ITABGET(totals, 1, 3));

    /* The chain of live tables, oldest first. */
    printf("  live tables: %ld:", (long)ITABUSED());
    for (KoltraTable t = ITABCHAINGETFIRST(); t; t = ITABCHAINGETNEXT(t))
        printf(" %s", t == inventory ? "inventory" : t == totals ? "totals" : "?");
    printf("\n");

    ITABDELETE(&totals);
    printf("  after deleting totals: %ld live, handle now %s\n", (long)ITABUSED(), totals ? "set" : "0");
    ITABGETNUMLINES(totals);
    printf("  using the deleted handle raises runtime error %d\n", HostTakeError());
    long deleted = (long)ITABDELETEALL();
    printf("  deleting all: %ld, live tables: %ld\n", deleted, (long)ITABUSED());
}

/* Prints column 1 and 2 of every line, on one line. */
static void showOrder(const char *label, KoltraTable t)
{
    printf("  %-22s", label);
    for (int16_t l = 1; l <= ITABGETNUMLINES(t); ++l) {
        HostString code = ITABGET(t, l, 1), name = ITABGET(t, l, 2);
        printf(" %s%s%s", forTerminal(HostStringData(code)), HostStringLength(name) ? "/" : "",
               forTerminal(HostStringData(name)));
        HostStringFree(code);
        HostStringFree(name);
    }
    printf("\n");
}

static void demoSorting(const char *path)
{
    printf("Line editing, sorting and search\n");
    KoltraTable t = loadInventory(path);
    if (!t)
        exit(1);
    /* Three more lines: one appended, two inserted before line 1. */
    int16_t last = ITABGETNUMLINES(t);
    ITABINSERTLINE(t, (int16_t)(last + 1));
    ITABPUT(t, (int16_t)(last + 1), 1, "a10");
    ITABINSERTLINES(t, 1, 2);
    ITABPUT(t, 1, 1, "-1.5");
    ITABPUT(t, 2, 1, "10");
    showOrder("as loaded, 3 added:", t);
    ITABSMARTSORT(t, 1);
    showOrder("smart by code:", t);
    ITABSMARTSORT(t, -1);
    showOrder("smart, descending:", t);
    ITABFASTSORT(t, 1);
    showOrder("bytes by code:", t);
    printf("  first code >= \"Z\" (bisection): line %d\n", ITABFINDGE(t, "Z", 1));
    ITABSMARTSORT(t, 2);
    showOrder("smart by name:", t);
    printf("  line containing \"map\": %d; line whose code is \"B2\": %d\n", ITABFIND(t, "map", 1, 2, 2048),
           ITABFIND(t, "B2", 1, 1, 0));
    ITABREMOVELINES(t, 1, 3);
    showOrder("first 3 lines removed:", t);
    ITABDELETE(&t);
}

static void demoText(void)
{
    const char *line = "  4711;Blue pen;;120;0.85  ";
    int16_t position = 1;
    printf("Text\n");
    printf("  line \"%s\"\n", forTerminal(line));
    show("characters 3 to 6", PICK(line, 3, 4));
    show("last 6 characters", PICK(line, -6, 0));
    show("field 2 (';')", PICKWORD(line, 2, ';'));
    show("fields 2 to 4", PICKWORDS(line, 2, 3, ';'));
    show("words, runs of spaces as one", PICKWORDS("  Blue   pen  ", 1, 0, -' '));
    show("spaces stripped at both ends", STRIP(line, " ", 3));
    show("\"red\" placed at 8", PLACE("red ", line, 8, 0));
    printf("  %-34s %d\n", "first ';' after position 8", FIND(";", line, 8));
    HostString once = SUBST(";", " | ", line, &position);
    printf("  %-34s \"%s\", next at %d\n", "first ';' replaced", forTerminal(HostStringData(once)), position);
    HostStringFree(once);
    show("every ';' replaced", SUBSTALL(";", " | ", line));
    show("20261231 as DD.MM.YYYY", SWAPSTR("20261231", "YYYYMMDD", "DD.MM.YYYY"));
    show("31/12/26 as YYYYMMDD", SWAPSTR("31/12/26", "DD/MM/YY", "YYYYMMDD"));
    show("'.' and ',' exchanged", SWAPCHRS("1,234.50", ".,"));
    HostString lines = CRLF("one|two|three", -'|');
    printf("  %-34s %u bytes\n", "'|' as CR LF", (unsigned)HostStringLength(lines));
    show("and back, CR LF as '/'", CRLF(HostStringData(lines), '/'));
    HostStringFree(lines);
}

static void demoNumbers(void)
{
    printf("Number formatting\n");
    show("1234567.891, 2 decimals, width 14", FORMNUM(1234567.891, 2, 14, " ,."));
    show("the same with \" .,\"", FORMNUM(1234567.891, 2, 14, " .,"));
    show("width 11: grouping stops at it", FORMNUM(1234567.891, 2, 11, " ,."));
    show("width -14: fill, no grouping", FORMNUM(1234567.891, 2, -14, " ,."));
    show("-1234, 0 decimals, fill '*'", FORMNUM(-1234, 0, 10, "*,."));
    show("1.995, 2 decimals (zeros vanish)", FORMNUM(1.995, 2, 8, " ,."));
    show("0.5, 2 decimals", FORMNUM(0.5, 2, 0, " ,."));
    show("7 with 3 digits", NUM0(7, 3));
    show("1234 with 3 digits", NUM0(1234, 3));
}

static void demoCheckDigits(void)
{
    printf("Check digits\n");
    show("Luhn check of 7992739871", MODULUS10CALC("7992739871"));
    show("card number completed", MODULUS10("4111 1111 1111 111"));
    printf("  %-34s %d / %d\n", "4111111111111111 valid / typo", MODULUS10VALID("4111111111111111"),
           MODULUS10VALID("4111111111111121"));
    show("modulus 11 of 1234567", MODULUS11("1234567"));
    show("modulus 11 of 6 (no digit fits)", MODULUS11("6"));
    printf("  %-34s %d / %d\n", "8601.11.17947 valid / swapped", MODULUS11VALID("8601.11.17947"),
           MODULUS11VALID("8601.11.19747"));
}

static void demoDates(void)
{
    int16_t year = 0, month = 0, day = 0, reserved = 0, dayOfYear = 0;
    double principal = 1000.0, rate = 10.0;
    printf("Dates and interest (day 1 is 1 January 1800)\n");
    int32_t n = GETDAYNUMBER("31.12.1995", "dd.mm.yyyy");
    printf("  %-34s %ld\n", "day number of 31.12.1995", (long)n);
    GETDATEINFO(n, &year, &month, &day, &reserved, &dayOfYear);
    printf("  %-34s %d-%02d-%02d, day %d of the year\n", "and back", year, month, day, dayOfYear);
    show("the same day as YYYY-MM-DD", GETDATESTR(n, "YYYY-MM-DD"));
    show("as DD/MM/YY", GETDATESTR(n, "DD/MM/YY"));
    show("951231 swapped", SWAPDATE("951231"));
    printf("  %-34s %ld actual, %ld by 30/360\n", "31 Jan to 1 Mar 1995",
           (long)GETNUMDAYS("19950131", "19950301", "YYYYMMDD", 0),
           (long)GETNUMDAYS("19950131", "19950301", "YYYYMMDD", 1));
    long invalid = (long)GETNUMDAYS("19951301", "19960101", "YYYYMMDD", 0);
    printf("  %-34s %ld, runtime error %d\n", "month 13", invalid, HostTakeError());
    printf("  %-34s %.2f (basis 365), %.2f (basis 360)\n", "10% on 1000 for 1995",
           INTEREST("19950101", "19960101", "YYYYMMDD", &principal, &rate, 0),
           INTEREST("19950101", "19960101", "YYYYMMDD", &principal, &rate, 2));
}

/* Prints a ciphertext byte by byte in hex (and frees it). */
static void showHex(const char *label, HostString s)
{
    printf("  %-34s", label);
    for (uint16_t i = 0; i < HostStringLength(s); ++i)
        printf(" %02X", (unsigned char)HostStringData(s)[i]);
    printf("\n");
    HostStringFree(s);
}

static void demoCiphers(void)
{
    const char *text = "Konto 4711-0815", *key = "Schluessel";
    printf("Ciphers (obfuscation for stored data, not protection for secrets)\n");
    HostString base = ENCRYPT(text, key), seven = ENCRYPT7(text, key), z = ENCRYPTZ(text, key);
    showHex("ENCRYPT", ENCRYPT(text, key));
    showHex("ENCRYPT7", ENCRYPT7(text, key));
    show("ENCRYPTZ", ENCRYPTZ(text, key));
    show("DECRYPT", DECRYPT(HostStringData(base), key));
    show("DECRYPT7", DECRYPT7(HostStringData(seven), key));
    show("DECRYPTZ", DECRYPTZ(HostStringData(z), key));
    show("DECRYPTZ, wrong key (0.5 s)", DECRYPTZ(HostStringData(z), "falsch"));
    HostStringFree(base);
    HostStringFree(seven);
    HostStringFree(z);
}

/* The folder of the data file listed into a table, and the data file asked about by
   name. A host path serves as a DOS name: "/" separates as "\\" does, and C: is the
   host's root unless KOLTRA_DRIVE_C says otherwise. */
static void demoFiles(const char *data)
{
    char pattern[1024];
    const char *slash = strrchr(data, '/');
    const int folderLength = slash ? (int)(slash - data + 1) : 0;
    KoltraTable t;
    HostString full;
    int16_t line, column;

    snprintf(pattern, sizeof pattern, "%.*s*.*", folderLength, data);
    printf("\nFiles\n");
    show("FULLPATH of the folder's pattern", FULLPATH(pattern));
    t = ITABDIR(pattern, 0, 0);
    printf("  ITABDIR *.*, mode 0: %d file(s)\n", ITABGETNUMLINES(t));
    for (line = 0; line <= ITABGETNUMLINES(t); ++line) {
        printf("   ");
        for (column = 1; column <= ITABGETNUMCOLUMNS(t); ++column) {
            HostString cell = ITABGET(t, line, column);
            printf(" %-12s", forTerminal(HostStringData(cell)));
            HostStringFree(cell);
        }
        printf("\n");
    }
    ITABDELETE(&t);

    full = FULLPATH(data);
    show("FULLPATH", FULLPATH(data));
    show("FILEGETPATH", FILEGETPATH(HostStringData(full)));
    show("FILEGETNAME", FILEGETNAME(HostStringData(full)));
    show("FILEGETFILENAME", FILEGETFILENAME(HostStringData(full)));
    show("FILEGETEXT", FILEGETEXT(HostStringData(full)));
    printf("  %-34s %d\n", "FILEEXIST", FILEEXIST(HostStringData(full)));
    printf("  %-34s %ld\n", "FILEGETSIZE", (long)FILEGETSIZE(HostStringData(full)));
    show("FILEGETDATE", FILEGETDATE(HostStringData(full)));
    show("FILEGETTIME", FILEGETTIME(HostStringData(full)));
    show("FILEGETATTR", FILEGETATTR(HostStringData(full)));
    HostStringFree(full);
}

/* Prints a Latin-1 text of several lines in the terminal's character set. */
static void printLines(const char *text)
{
    while (*text) {
        char line[1024];
        size_t n = strcspn(text, "\n");
        snprintf(line, sizeof line, "%.*s", (int)n, text);
        printf("%s\n", forTerminal(line));
        text += n + (text[n] == '\n');
    }
}

static void demoSheet(const char *path, const char *folder)
{
    printf("Spreadsheet and grid\n");
    KoltraTable inventory = loadInventory(path);
    if (!inventory)
        exit(1);
    int32_t sheet = VtssNewSheet();
    ITABCOPYTOVTSS(inventory, sheet);
    HostString heading = VTSSGET(sheet, 0, 2), cell = VTSSGET(sheet, 1, 4);
    printf("  copied into sheet %ld: heading of column 2 \"%s\", cell (1, 4) \"%s\"\n", (long)sheet,
           HostStringData(heading), HostStringData(cell));
    HostStringFree(heading);
    HostStringFree(cell);

    char temp[] = "/tmp/koltra-demo-XXXXXX";
    const char *dir = folder ? folder : mkdtemp(temp);
    char xlsx[512], csv[512];
    snprintf(xlsx, sizeof xlsx, "%s/inventory.xlsx", dir ? dir : ".");
    snprintf(csv, sizeof csv, "%s/inventory.csv", dir ? dir : ".");
    printf("  saved %s: %s\n", xlsx, VtssSaveXlsx(sheet, xlsx) == VTSS_OK ? "yes" : "no");
    printf("  saved %s: %s\n", csv, VtssSaveCsv(sheet, csv) == VTSS_OK ? "yes" : "no");

    /* Back into a new table through the CSV file, the headings put in its title line. */
    int32_t loaded = VtssNewSheet();
    printf("  loaded the CSV into sheet %ld: %s\n", (long)loaded, VtssLoadCsv(loaded, csv) == VTSS_OK ? "yes" : "no");
    KoltraTable back = ITABCOPYFROMVTSS(loaded);
    for (int16_t c = 1; c <= ITABGETNUMCOLUMNS(back); ++c) {
        HostString title = VTSSGET(loaded, 0, c);
        ITABPUT(back, 0, c, HostStringData(title));
        HostStringFree(title);
    }
    printf("  copied back: %d lines x %d columns\n", ITABGETNUMLINES(back), ITABGETNUMCOLUMNS(back));

    const uint16_t window = 0x0101;
    HostGridCreate(window);
    printf("  ITABCOPYTOGRID: %d; the grid as text:\n", ITABCOPYTOGRID(back, window));
    HostString grid = HostGridRenderText(window);
    printLines(HostStringData(grid));
    HostStringFree(grid);
    HostGridDestroy(window);

    if (!folder && dir) {
        remove(xlsx);
        remove(csv);
        rmdir(dir);
    }
    VtssFreeSheet(loaded);
    VtssFreeSheet(sheet);
    ITABDELETE(&back);
    ITABDELETE(&inventory);
}

/* Prints a table's lines from `first` on, every column. */
static void showTable(KoltraTable t, int16_t first)
{
    for (int16_t line = first; line <= ITABGETNUMLINES(t); ++line) {
        printf("   ");
        for (int16_t column = 1; column <= ITABGETNUMCOLUMNS(t); ++column) {
            HostString cell = ITABGET(t, line, column);
            printf(" %-24s", forTerminal(HostStringData(cell)));
            HostStringFree(cell);
        }
        printf("\n");
    }
}

/* Column 1 of every line, each in brackets, on one line. */
static void showColumn(KoltraTable t)
{
    for (int16_t line = 1; line <= ITABGETNUMLINES(t); ++line) {
        HostString cell = ITABGET(t, line, 1);
        printf(" [%s]", forTerminal(HostStringData(cell)));
        HostStringFree(cell);
    }
    printf("\n");
}

/* stock.csv from the data file's folder: read with its title line, sorted by name,
   written as a binary table file and read back; then a text and a search path split
   into tables. */
static void demoTableFiles(const char *data)
{
    char csv[1024], folder[] = "/tmp/koltra_demo_XXXXXX", binary[1100], text[1100];
    const char *slash = strrchr(data, '/');
    const int folderLength = slash ? (int)(slash - data + 1) : 0;
    KoltraTable stock, back, parts;
    int16_t line, column, same = 1;

    printf("\nTable files\n");
    snprintf(csv, sizeof csv, "%.*sstock.csv", folderLength, data);
    stock = ITABREAD(csv, 4, ',');
    if (!stock) {
        printf("  %s could not be read\n", csv);
        return;
    }
    printf("  ITABREAD kind 4 (title line), separator ',': %d lines of %d columns\n", ITABGETNUMLINES(stock),
           ITABGETNUMCOLUMNS(stock));
    showTable(stock, 0);
    ITABSMARTSORT(stock, 2);
    printf("  sorted by name (ITABSMARTSORT):\n");
    showTable(stock, 1);

    if (!mkdtemp(folder)) {
        perror("mkdtemp");
        ITABDELETE(&stock);
        return;
    }
    snprintf(binary, sizeof binary, "C:%s/stock.tab", folder);
    snprintf(text, sizeof text, "C:%s/codes.txt", folder);
    printf("  ITABWRITE mode 1 to %s: %d\n", binary, ITABWRITE(stock, binary, 1, 0));
    printf("  ITABWRITE mode 0 (column 1 as lines) to %s: %d\n", text, ITABWRITE(stock, text, 0, 0));
    back = ITABREAD(binary, 1, 0);
    for (line = 1; line <= ITABGETNUMLINES(stock); ++line)
        for (column = 1; column <= ITABGETNUMCOLUMNS(stock); ++column) {
            HostString a = ITABGET(stock, line, column), b = ITABGET(back, line, column);
            same = same && strcmp(HostStringData(a), HostStringData(b)) == 0;
            HostStringFree(a);
            HostStringFree(b);
        }
    printf("  read back with ITABREAD kind 1: %d lines of %d columns, %s (the title line is not carried)\n",
           ITABGETNUMLINES(back), ITABGETNUMCOLUMNS(back), same ? "every cell equal" : "CELLS DIFFER");
    ITABDELETE(&back);
    back = ITABREAD(text, 0, 0);
    printf("  %s read with kind 0:", text);
    showColumn(back);
    ITABDELETE(&back);
    ITABDELETE(&stock);
    remove(binary + 2);
    remove(text + 2);
    rmdir(folder);

    parts = ITABFROMSTRING("x;\"a;b\";;c;", ";");
    printf("  ITABFROMSTRING of x;\"a;b\";;c; at ';':");
    showColumn(parts);
    ITABDELETE(&parts);
    /* A search path as programs for DOS keep one: each element ends in a backslash. */
    setenv("KOLTRA_DEMO_PATH", "C:\\DOS;;C:\\WIN;", 1);
    parts = ITABENVSTRING("KOLTRA_DEMO_PATH");
    printf("  ITABENVSTRING of C:\\DOS;;C:\\WIN;:");
    showColumn(parts);
    ITABDELETE(&parts);
}

/* A profile file written, read back key by key and cleaned up, in a fresh folder (a
   host path serves as a DOS name); then what SYSINFO says about the current drive. */
static void demoSystem(void)
{
    char folder[] = "/tmp/koltra_demoXXXXXX";
    char file[64];
    HostString keys, width, height;
    const char *key;

    printf("\nProfile file and system information\n");
    if (mkdtemp(folder)) {
        snprintf(file, sizeof file, "%s/DEMO.INI", folder);
        printf("  %-34s %d\n", "INIFILEPUTSTRING Window.Width", INIFILEPUTSTRING(file, "Window", "Width", "640"));
        printf("  %-34s %d\n", "INIFILEPUTSTRING Window.Title", INIFILEPUTSTRING(file, "Window", "Title", "Inventory"));
        printf("  %-34s %d\n", "INIFILEPUTSTRING Window.Width", INIFILEPUTSTRING(file, "window", "WIDTH", "800"));
        keys = INIFILEGETSTRING(file, "Window", NULL); /* names, each ended by a 0 byte */
        for (key = HostStringData(keys); key < HostStringData(keys) + HostStringLength(keys); key += strlen(key) + 1) {
            char label[64];
            snprintf(label, sizeof label, "INIFILEGETSTRING Window.%s", key);
            show(label, INIFILEGETSTRING(file, "Window", key));
        }
        HostStringFree(keys);
        printf("  %-34s %d\n", "INIFILEPUTSTRING delete [Window]", INIFILEPUTSTRING(file, "Window", NULL, NULL));
        show("INIFILEGETSTRING Window.Title", INIFILEGETSTRING(file, "Window", "Title"));
        remove(file);
        rmdir(folder);
    }

    show("SYSINFO(6) current drive", SYSINFO(6));
    show("SYSINFO(4096) its directory", SYSINFO(4096));
    show("SYSINFO(4224) its type", SYSINFO(4224));
    show("SYSINFO(4352) its serial number", SYSINFO(4352));
    show("SYSINFO(128) free KB", SYSINFO(128));
    show("SYSINFO(256) total KB", SYSINFO(256));
    printf("  %-34s %ld\n", "SYSINFONUM(384) bytes per cluster", (long)SYSINFONUM(384));
    show("SYSINFO(7) Windows directory", SYSINFO(7));
    width = SYSINFO(1);
    height = SYSINFO(2);
    printf("  %-34s \"%s\" x \"%s\"\n", "SYSINFO(1), SYSINFO(2) screen", HostStringData(width),
           HostStringData(height));
    HostStringFree(width);
    HostStringFree(height);
}

/* The version information of an installed DLL (Debian's libz-mingw-w64 puts zlib1.dll
   under /usr, which is C:), line by line, then the condensed version and where the file
   was found. A file without a version resource (the data file) shows "0." and its date. */
static void demoVersion(const char *data)
{
    const char *dll = "C:\\usr\\x86_64-w64-mingw32\\lib\\zlib1.dll";
    KoltraTable t;
    int16_t line;

    printf("\nFile version information\n");
    t = ITABFILEINFO(dll);
    if (!t) {
        printf("  %s not found (install libz-mingw-w64)\n", dll);
    } else {
        for (line = 1; line <= ITABGETNUMLINES(t); ++line) {
            HostString title = ITABGET(t, line, 1), value = ITABGET(t, line, 2), extra = ITABGET(t, line, 3);
            printf("  %-18s \"%s\"%s%s\n", HostStringData(title), HostStringData(value),
                   HostStringLength(extra) ? "  " : "", HostStringData(extra));
            HostStringFree(title);
            HostStringFree(value);
            HostStringFree(extra);
        }
        ITABDELETE(&t);
        show("FILEGETVERSION", FILEGETVERSION(dll));
        show("FILEFINDPATH", FILEFINDPATH(dll));
    }
    show("FILEGETVERSION of the data file", FILEGETVERSION(data));
}

int main(int argc, char **argv)
{
    const char *data = argc > 1 ? argv[1] : "examples/data/inventory.txt";
    openTerminalConversion();
    demoTables(data);
    demoSorting(data);
    demoText();
    demoNumbers();
    demoCheckDigits();
    demoDates();
    demoCiphers();
    demoFiles(data);
    demoTableFiles(data);
    demoSheet(data, argc > 2 ? argv[2] : NULL);
    demoSystem();
    demoVersion(data);
    if (toTerminal != (iconv_t)-1)
        iconv_close(toTerminal);
    return HostStringsAlive() == 0 ? 0 : 1;
}
