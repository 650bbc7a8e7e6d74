// KOLTRA's export table: every export under its name and its ordinal, as programs
// that bind by ordinal have always found them.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "koltra.h"

namespace {

struct Row {
    uint16_t ordinal;
    const char *name;
};

const Row kExports[] = {
    // Library lifecycle
    {94, "WEP"},
    // Tables: creation, cells, measures, the chain
    {70, "ITABNEW"}, {6, "ITABNEWARRAY"}, {24, "ITABDELETE"}, {89, "ITABPUT"}, {91, "ITABPUTLINE"},
    {9, "ITABPUTINT"}, {101, "ITABPUTLONG"}, {88, "ITABPUTREAL"}, {54, "ITABGET"}, {19, "ITABGETLINE"},
    {39, "ITABGETINT"}, {28, "ITABGETLONG"}, {12, "ITABGETREAL"}, {50, "ITABGETNUMLINES"},
    {2, "ITABGETNUMCOLUMNS"}, {18, "ITABGETSIZE"}, {21, "ITABGETCOLWIDTH"}, {103, "ITABUSED"},
    {51, "ITABCHAINGETFIRST"}, {58, "ITABCHAINGETNEXT"}, {44, "ITABDELETEALL"},
    // Line editing and copying, search, sorting
    {100, "ITABCOPY"}, {79, "ITABINSERTLINE"}, {77, "ITABINSERTLINES"}, {95, "ITABREMOVELINE"},
    {78, "ITABREMOVELINES"}, {55, "ITABBLANKLINE"}, {59, "ITABBLANKLINES"}, {63, "ITABFIND"}, {27, "ITABFINDGE"},
    {7, "ITABSMARTSORT"}, {3, "ITABFASTSORT"}, {81, "ITABCOPYTOGRID"},
    // Tables from texts and the environment
    {1, "ITABFROMSTRING"}, {17, "ITABENVLIST"}, {35, "ITABENVSTRING"},
    // Tables from files and to files
    {71, "ITABREAD"}, {15, "ITABREADFMT"}, {22, "ITABREADFIXEDRECLENFILE"}, {93, "ITABWRITE"},
    // Directory listings
    {60, "ITABDIR"},
    // File version information
    {20, "ITABFILEINFO"}, {76, "FILEGETVERSION"}, {34, "FILEFINDPATH"},
    // Text and number formatting
    {4, "PICK"}, {57, "PICKWORD"}, {83, "PICKWORDS"}, {87, "PLACE"}, {41, "STRIP"}, {23, "FIND"}, {62, "SUBST"},
    {61, "SUBSTALL"}, {56, "SWAPCHRS"}, {37, "SWAPSTR"}, {38, "CRLF"}, {69, "FORMNUM"}, {13, "NUM0"},
    // Dates and interest
    {11, "GETDAYNUMBER"}, {64, "GETNUMDAYS"}, {65, "GETDATEINFO"}, {72, "GETDATELONG"}, {84, "GETDATESTR"},
    {98, "SWAPDATE"}, {66, "INTEREST"},
    // Check digits and ciphers
    {45, "MODULUS10"}, {46, "MODULUS11"}, {97, "MODULUS10CALC"}, {96, "MODULUS11CALC"}, {92, "MODULUS10VALID"},
    {90, "MODULUS11VALID"}, {53, "ENCRYPT"}, {25, "DECRYPT"}, {26, "ENCRYPT7"}, {102, "DECRYPT7"},
    {5, "ENCRYPTZ"}, {82, "DECRYPTZ"},
    // Path and file queries
    {30, "FULLPATH"}, {14, "FILEFIND"}, {74, "FILEEXIST"}, {49, "FILEGETPATH"}, {48, "FILEGETNAME"},
    {75, "FILEGETFILENAME"}, {86, "FILEGETEXT"}, {47, "FILEGETDATE"}, {31, "FILEGETTIME"}, {33, "FILEGETSIZE"},
    {29, "FILEGETATTR"},
    // System information and environment services
    {85, "ANSITOASCII"}, {32, "ASCIITOANSI"}, {10, "INIFILEGETSTRING"}, {8, "INIFILEPUTSTRING"},
    {16, "SYSINFONUM"}, {68, "SYSINFO"}, {67, "GETAPPNAME"}, {73, "GETWINCLASSNAME"}, {40, "SOUND"}, {36, "TRACE"},
    {43, "TRACESTR"},
};

TEST(ExportTable, EveryExportByNameAndOrdinal)
{
    void *lib = dlopen(KOLTRA_LIB, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const Row &row : kExports) {
        SCOPED_TRACE(row.name);
        void *byName = dlsym(lib, row.name);
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(reinterpret_cast<void *>(KoltraProcByOrdinal(row.ordinal)), byName);
    }
    uint16_t count = 0;
    KoltraExportTable(&count);
    EXPECT_EQ(count, sizeof kExports / sizeof kExports[0]);  // nothing more
    dlclose(lib);
}

}  // namespace
