// KOLTRAVTSS's export table: every export under its name and its ordinal, and nothing
// more.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "koltravtss.h"

namespace {

// One export: the ordinal it is looked up by and the name it is exported under.
struct Row {
    uint16_t ordinal;
    const char *name;
};

// Nine exports; ordinal 3 belongs to none of them.
const Row kExports[] = {
    {1, "WEP"},
    {6, "ITABCOPYTOVTSS"}, {7, "ITABCOPYFROMVTSS"}, {5, "ITABCOPYDATATOVTSS"}, {2, "ITABTOVTSS"},
    {4, "ITABSETMAXDECIMALSFROMVTSS"},
    {9, "VTSSGET"}, {8, "VTSSPUT"}, {10, "ITABVTSSCLOCK"},
};

TEST(BridgeExportTable, EveryExportByNameAndOrdinal)
{
    // Loaded by path with every symbol resolved at once, its symbols kept local to this handle.
    void *lib = dlopen(KOLTRAVTSS_LIB, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const Row &row : kExports) {
        SCOPED_TRACE(row.name);
        void *byName = dlsym(lib, row.name);
        ASSERT_NE(byName, nullptr);
        // The entry found by ordinal must be the very function found by name.
        EXPECT_EQ(reinterpret_cast<void *>(KoltravtssProcByOrdinal(row.ordinal)), byName);
    }
    uint16_t count = 0;
    KoltravtssExportTable(&count);
    // The export table's count must equal this list, so the table holds no further export.
    EXPECT_EQ(count, sizeof kExports / sizeof kExports[0]);
    EXPECT_EQ(KoltravtssProcByOrdinal(3), nullptr);
    dlclose(lib);
}

}  // namespace
