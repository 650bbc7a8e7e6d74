// Tables cross between libraries: a table made by another copy of the table code (here
// the test program's own, standing for the bridge library) is read, filled and deleted
// through KOLTRA's exports, and leaves KOLTRA's chain alone; a table KOLTRA made is
// served the other way round. Both copies name a table by the same handle.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "host/frame.h"
#include "koltra.h"
#include "koltravtss.h"
#include "platform/platform.h"
#include "support/host.h"
#include "table/table.h"
#include "table/table_frame.h"

using testing_support::lastError;
using testing_support::take;

namespace {

TEST(SharedTables, AForeignTableIsServedAndUnlinkedFromItsOwnRegistry)
{
    lastError();
    koltra::TableRegistry &foreign = koltra::TableRegistry::library();
    int32_t foreignBefore = foreign.count;
    koltra::Table *t = koltra::Table::create(2, 2);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(foreign.count, foreignBefore + 1);
    t->putCell(1, 1, std::string_view("made elsewhere"));

    KoltraTable h = koltra::frame::handle(t);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(ITABUSED(), 0);  // not in KOLTRA's chain
    EXPECT_EQ(take(ITABGET(h, 1, 1)), "made elsewhere");
    ITABPUT(h, 2, 2, "written by KOLTRA");
    EXPECT_EQ(t->cellText(2, 2), "written by KOLTRA");
    EXPECT_EQ(lastError(), 0);

    EXPECT_EQ(ITABDELETE(&h), 0);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(foreign.count, foreignBefore);
    EXPECT_FALSE(koltra::frame::isLive(koltra::frame::handle(t)));
}

TEST(SharedTables, AKoltraTableIsServedAndDeletedByTheOtherCopy)
{
    lastError();
    KoltraTable h = ITABNEW(2, 2);
    ITABPUT(h, 1, 2, "made by KOLTRA");
    EXPECT_EQ(ITABCHAINGETFIRST(), h);

    // The other copy finds the same table behind the handle and names it by the same
    // handle.
    koltra::Table *t = koltra::frame::tableOrRaise(h);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(koltra::frame::handle(t), h);
    EXPECT_EQ(t->cellText(1, 2), "made by KOLTRA");
    t->putCell(2, 1, std::string_view("written elsewhere"));
    EXPECT_EQ(take(ITABGET(h, 2, 1)), "written elsewhere");

    koltra::Table::destroy(t);
    EXPECT_EQ(ITABUSED(), 0);  // unlinked from KOLTRA's chain
    EXPECT_EQ(take(ITABGET(h, 1, 2)), "");
    EXPECT_EQ(lastError(), 420);
    EXPECT_EQ(koltra::frame::tableOrRaise(h), nullptr);
    EXPECT_EQ(lastError(), 420);
}

TEST(SharedTables, BothLibrariesLoadAndAnswerByOrdinal)
{
    // Every export found by name is the one found by its ordinal.
    for (const char *path : {KOLTRA_LIB, KOLTRAVTSS_LIB}) {
        SCOPED_TRACE(path);
        void *lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        bool isKoltra = std::string_view(path) == KOLTRA_LIB;
        using TableFn = const KoltraExport *(*)(uint16_t *);
        using OrdinalFn = KoltraProc (*)(uint16_t);
        auto table = reinterpret_cast<TableFn>(dlsym(lib, isKoltra ? "KoltraExportTable" : "KoltravtssExportTable"));
        auto byOrdinal =
            reinterpret_cast<OrdinalFn>(dlsym(lib, isKoltra ? "KoltraProcByOrdinal" : "KoltravtssProcByOrdinal"));
        ASSERT_TRUE(table && byOrdinal);
        uint16_t count = 0;
        const KoltraExport *rows = table(&count);
        EXPECT_GT(count, 0);
        for (uint16_t i = 0; i < count; ++i) {
            SCOPED_TRACE(rows[i].name);
            EXPECT_EQ(reinterpret_cast<void *>(rows[i].address), dlsym(lib, rows[i].name));
            EXPECT_EQ(byOrdinal(rows[i].ordinal), rows[i].address);
            for (uint16_t j = 0; j < i; ++j)
                EXPECT_NE(rows[j].ordinal, rows[i].ordinal);
        }
        auto wep = reinterpret_cast<int16_t (*)(int16_t)>(byOrdinal(isKoltra ? 94 : 1));
        ASSERT_NE(wep, nullptr);
        EXPECT_EQ(wep(0), 1);
        EXPECT_EQ(byOrdinal(0), nullptr);
        dlclose(lib);
    }
}

}  // namespace
