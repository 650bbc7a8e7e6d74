// The allocation-failure sweep: one representative call of every export that may
// allocate, run with its first far-heap allocation refused, then its second, and so on
// until the call completes without meeting the refusal. After every run:
//  - the result is the unrefused one or the export's neutral result (never a third,
//    plausible but wrong one), and no runtime error was raised that the unrefused call
//    does not raise;
//  - the far heap holds as many bytes as after the unrefused call, or as before it;
//  - the table reads back whole: as it was, or as the unrefused call leaves it.
// A crash or leak shows under the sanitizer build. New exports add one row each.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "koltra.h"
#include "platform/platform.h"
#include "support/dos_tree.h"
#include "support/host.h"

using testing_support::lastError;
using testing_support::take;

namespace {

std::string number(long long v) { return std::to_string(v); }

std::string real(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Every cell of lines 0..last and columns 0..last, and the shape.
std::string contents(KoltraTable t)
{
    std::string out = number(ITABGETNUMLINES(t)) + "x" + number(ITABGETNUMCOLUMNS(t));
    for (int16_t l = 0; l <= ITABGETNUMLINES(t); ++l)
        for (int16_t c = 0; c <= ITABGETNUMCOLUMNS(t); ++c)
            out += "|" + take(ITABGET(t, l, c));
    return out;
}

// The table each call gets: eight lines in ascending order of column 1, a number in
// column 2, a real in column 3, a title line.
KoltraTable fixture()
{
    static const char *const names[] = {"Apfel", "Birne", "Dattel", "Feige", "Kirsche", "Mango", "Pflaume", "Zitrone"};
    KoltraTable t = ITABNEW(8, 3);
    ITABPUT(t, 0, 1, "Frucht");
    for (int16_t l = 1; l <= 8; ++l) {
        ITABPUT(t, l, 1, names[l - 1]);
        ITABPUTINT(t, l, 2, static_cast<int16_t>(100 * l + 7));
        const double price = l * 1.25;
        ITABPUTREAL(t, l, 3, &price);
    }
    return t;
}

// The result of a table made by a call, which the call hands back to be deleted.
std::string tableResult(KoltraTable made)
{
    if (!made)
        return "no table";
    std::string shape = number(ITABGETNUMLINES(made)) + " lines";
    ITABDELETE(&made);
    return shape;
}

using Call = std::function<std::string(KoltraTable)>;

struct Row {
    const char *call;       // as a program would write it
    Call run;               // the call on the fixture, its result as text
    std::string expected;   // the unrefused result
    std::string neutral;    // the export's neutral result as text
    // A result the export documents for one particular refusal besides the neutral one.
    std::string documented = {};
    // A runtime error the export documents for a refusal.
    int refusalError = 0;
};

std::string text(HostString s) { return take(s); }

// Every cell of a table made by a call, which the call hands back to be deleted.
std::string tableContents(KoltraTable made)
{
    if (!made)
        return "no table";
    const std::string cells = contents(made);
    ITABDELETE(&made);
    return cells;
}

const double kPrincipal = 1000.0, kRate = 10.0;

// Files are named in the fixture tree's folder (dos_tree.h) through its drive letter.
std::vector<Row> rows(const dos_tree::Tree &tree)
{
    const std::string readme = tree.dos("README.TXT");
    const std::string texts = tree.dos("*.TXT");
    const std::string inner = tree.dos("Sub\\inner.txt");
    const std::string sealed = take(ENCRYPT("Kundennummer 10473", "richtig"));
    const std::string sealed7 = take(ENCRYPT7("Kundennummer 10473", "richtig"));
    const std::string sealedZ = take(ENCRYPTZ("Kundennummer 10473", "richtig"));
    std::vector<Row> r = {
        // Tables.
        {"ITABNEW(5,3)", [](KoltraTable) { return tableResult(ITABNEW(5, 3)); }, "5 lines", "no table",
         "0 lines"},
        {"ITABNEWARRAY(4)", [](KoltraTable) { return tableResult(ITABNEWARRAY(4)); }, "4 lines", "no table",
         "0 lines"},
        {"ITABPUT(t,2,1,\"Banane\")", [](KoltraTable t) { ITABPUT(t, 2, 1, "Banane"); return std::string(); }, "", ""},
        {"ITABPUTLINE(t,9,\"x\") past the end", [](KoltraTable t) { ITABPUTLINE(t, 9, "x"); return std::string(); },
         "", ""},
        {"ITABPUTINT(t,2,2,-42)", [](KoltraTable t) { ITABPUTINT(t, 2, 2, -42); return std::string(); }, "", ""},
        {"ITABPUTLONG(t,2,2,123456789)", [](KoltraTable t) { ITABPUTLONG(t, 2, 2, 123456789); return std::string(); },
         "", ""},
        {"ITABPUTREAL(t,2,3,2.5e-3)",
         [](KoltraTable t) {
             const double v = 2.5e-3;
             ITABPUTREAL(t, 2, 3, &v);
             return std::string();
         },
         "", ""},
        {"ITABGET(t,3,1)", [](KoltraTable t) { return text(ITABGET(t, 3, 1)); }, "Dattel", ""},
        {"ITABGETINT(t,3,2)", [](KoltraTable t) { return number(ITABGETINT(t, 3, 2)); }, "307", "0"},
        {"ITABGETLONG(t,4,2)", [](KoltraTable t) { return number(ITABGETLONG(t, 4, 2)); }, "407", "0"},
        {"ITABGETREAL(t,4,3)", [](KoltraTable t) { return real(ITABGETREAL(t, 4, 3)); }, "5", "0"},
        {"ITABINSERTLINES(t,2,3)", [](KoltraTable t) { return number(ITABINSERTLINES(t, 2, 3)); }, "1", "0", {}, 51},
        {"ITABREMOVELINES(t,2,3)", [](KoltraTable t) { ITABREMOVELINES(t, 2, 3); return std::string(); }, "", ""},
        {"ITABBLANKLINES(t,2,3)", [](KoltraTable t) { ITABBLANKLINES(t, 2, 3); return std::string(); }, "", ""},
        // A copy goes on line by line past a refused line block, and a destination
        // that cannot grow keeps its lines (2 here): both documented.
        {"ITABCOPY(t,1,new,1,8)",
         [](KoltraTable t) {
             KoltraTable to = ITABNEW(2, 3);
             if (!to)
                 return std::string("0");
             const std::string copied = number(ITABCOPY(t, 1, to, 1, 8));
             ITABDELETE(&to);
             return copied;
         },
         "8", "0", "2"},
        {"ITABFIND(t,\"Feige\",1,1,0)", [](KoltraTable t) { return number(ITABFIND(t, "Feige", 1, 1, 0)); }, "4", "0"},
        {"ITABFINDGE(t,\"Zitrone\",1)", [](KoltraTable t) { return number(ITABFINDGE(t, "Zitrone", 1)); }, "8", "0"},
        // A sort either completes (keys in column 0 included) or leaves the table as it
        // was; a refused entry array only makes it take the slower way to the same order.
        {"ITABSMARTSORT(t,-1)", [](KoltraTable t) { ITABSMARTSORT(t, -1); return std::string(); }, "", ""},
        {"ITABFASTSORT(t,-2)", [](KoltraTable t) { ITABFASTSORT(t, -2); return std::string(); }, "", ""},
        // Directory listings, paths and file queries.
        {"ITABDIR(\"T:\\*.TXT\",0,3)", [texts](KoltraTable) { return tableContents(ITABDIR(texts.c_str(), 0, 3)); },
         "6x3||File|Ext|Size||DATA|TXT|5||README|TXT|6||data|txt|5||link|txt|6||locked|txt|2||old|txt|4", "no table"},
        // Folders without "." and "..", which come out after the listing is made (the
        // dates are today's, so only the names are compared).
        {"ITABDIR(\"T:\\Sub\\*.*\",0,10)",
         [&tree](KoltraTable) {
             KoltraTable made = ITABDIR(tree.dos("Sub\\*.*").c_str(), 0, 10);
             if (!made)
                 return std::string("no table");
             std::string names = number(ITABGETNUMLINES(made));
             for (int16_t l = 0; l <= ITABGETNUMLINES(made); ++l)
                 names += "|" + take(ITABGET(made, l, 1));
             ITABDELETE(&made);
             return names;
         },
         "1|File|Deeper\\", "no table"},
        {"FULLPATH(\"T:\\Sub\\..\\README.TXT\")",
         [&tree](KoltraTable) { return text(FULLPATH(tree.dos("Sub\\..\\README.TXT").c_str())); }, readme, ""},
        {"FILEFIND(\"T:\\Sub\\.\\inner.txt\")",
         [&tree](KoltraTable) { return text(FILEFIND(tree.dos("Sub\\.\\inner.txt").c_str())); }, inner, ""},
        {"FILEEXIST(\"T:\\*.TXT\")", [texts](KoltraTable) { return number(FILEEXIST(texts.c_str())); }, "-1", "0"},
        {"FILEGETPATH(\"T:\\Sub\\inner.txt\")", [inner](KoltraTable) { return text(FILEGETPATH(inner.c_str())); },
         tree.dos("Sub\\"), ""},
        {"FILEGETNAME(\"T:\\Sub\\inner.txt\")", [inner](KoltraTable) { return text(FILEGETNAME(inner.c_str())); },
         "inner.txt", ""},
        {"FILEGETFILENAME(\"T:\\Sub\\inner.txt\")",
         [inner](KoltraTable) { return text(FILEGETFILENAME(inner.c_str())); }, "inner", ""},
        {"FILEGETEXT(\"T:\\Sub\\inner.txt\")", [inner](KoltraTable) { return text(FILEGETEXT(inner.c_str())); },
         "txt", ""},
        {"FILEGETDATE(\"T:\\README.TXT\")", [readme](KoltraTable) { return text(FILEGETDATE(readme.c_str())); },
         "19950305", ""},
        {"FILEGETTIME(\"T:\\README.TXT\")", [readme](KoltraTable) { return text(FILEGETTIME(readme.c_str())); },
         "140708", ""},
        {"FILEGETSIZE(\"T:\\README.TXT\")", [readme](KoltraTable) { return number(FILEGETSIZE(readme.c_str())); },
         "6", "0"},
        {"FILEGETATTR(\"T:\\locked.txt\")",
         [&tree](KoltraTable) { return text(FILEGETATTR(tree.dos("locked.txt").c_str())); }, "A  R", ""},
        // Text.
        {"PICK(\"ABCDE\",2,10)", [](KoltraTable) { return text(PICK("ABCDE", 2, 10)); }, "BCDE      ", ""},
        {"PICKWORD(\"a,b,c\",2,44)", [](KoltraTable) { return text(PICKWORD("a,b,c", 2, 44)); }, "b", ""},
        {"PICKWORDS(\"a;;b;c\",1,0,-59)", [](KoltraTable) { return text(PICKWORDS("a;;b;c", 1, 0, -59)); }, "a;b;c",
         ""},
        {"PLACE(\"xy\",\"abcd\",3,0)", [](KoltraTable) { return text(PLACE("xy", "abcd", 3, 0)); }, "abxy", ""},
        {"STRIP(\"--a-b--\",\"-\",3)", [](KoltraTable) { return text(STRIP("--a-b--", "-", 3)); }, "a-b", ""},
        {"FIND(\"b\",\"abc\",1)", [](KoltraTable) { return number(FIND("b", "abc", 1)); }, "2", "0"},
        {"SUBST(\"b\",\"XY\",\"abcb\",&p)",
         [](KoltraTable) {
             int16_t p = 1;
             const std::string s = text(SUBST("b", "XY", "abcb", &p));
             return s + " " + number(p);
         },
         "aXYcb 5", " 1"},
        {"SUBSTALL(\"a\",\"aa\",\"aXa\")", [](KoltraTable) { return text(SUBSTALL("a", "aa", "aXa")); }, "aaXaa", ""},
        {"SWAPSTR(\"19991231\",\"YYYYMMDD\",\"DD.MM.YYYY\")",
         [](KoltraTable) { return text(SWAPSTR("19991231", "YYYYMMDD", "DD.MM.YYYY")); }, "31.12.1999", ""},
        {"SWAPCHRS(\"a.b,c\",\".,\")", [](KoltraTable) { return text(SWAPCHRS("a.b,c", ".,")); }, "a,b.c", ""},
        {"CRLF(\"a|b\",-124)", [](KoltraTable) { return text(CRLF("a|b", -124)); }, "a\r\nb", ""},
        {"FORMNUM(1234.5,2,10,\"*.,\")", [](KoltraTable) { return text(FORMNUM(1234.5, 2, 10, "*.,")); }, "**1.234,50",
         ""},
        {"NUM0(42,5)", [](KoltraTable) { return text(NUM0(42, 5)); }, "00042", ""},
        // Dates.
        {"GETDAYNUMBER(\"31.12.1995\",\"dd.mm.yyyy\")",
         [](KoltraTable) { return number(GETDAYNUMBER("31.12.1995", "dd.mm.yyyy")); }, "71587", "0"},
        {"GETNUMDAYS(\"01.01.1996\",\"01.03.1996\",\"dd.mm.yyyy\",0)",
         [](KoltraTable) { return number(GETNUMDAYS("01.01.1996", "01.03.1996", "dd.mm.yyyy", 0)); }, "60", "0"},
        // A layout too long to upper-case in place takes a buffer; its refusal must not
        // pass for invalid dates (error 290).
        {"GETNUMDAYS(dates, long lower-case layout, 0)",
         [](KoltraTable) {
             const std::string layout = "dd.mm.yyyy" + std::string(70, '-');
             return number(GETNUMDAYS("01.01.1996", "01.03.1996", layout.c_str(), 0));
         },
         "60", "0"},
        {"GETDATESTR(71587,\"dd.mm.yyyy\")", [](KoltraTable) { return text(GETDATESTR(71587, "dd.mm.yyyy")); },
         "31.12.1995", ""},
        {"SWAPDATE(\"951231\")", [](KoltraTable) { return text(SWAPDATE("951231")); }, "311295", ""},
        {"INTEREST(\"01.01.1996\",\"01.01.1997\",\"dd.mm.yyyy\",1000,10,0)",
         [](KoltraTable) { return real(INTEREST("01.01.1996", "01.01.1997", "dd.mm.yyyy", &kPrincipal, &kRate, 0)); },
         "100", "0"},
        // Check characters and ciphers.
        {"MODULUS10(\"7992739871\")", [](KoltraTable) { return text(MODULUS10("7992739871")); }, "79927398713", ""},
        {"MODULUS10CALC(\"7992739871\")", [](KoltraTable) { return text(MODULUS10CALC("7992739871")); }, "3", ""},
        {"MODULUS10VALID(\"79927398713\")", [](KoltraTable) { return number(MODULUS10VALID("79927398713")); }, "-1",
         "0"},
        {"MODULUS11(\"123456789\")", [](KoltraTable) { return text(MODULUS11("123456789")); }, "1234567892", ""},
        {"MODULUS11CALC(\"123456789\")", [](KoltraTable) { return text(MODULUS11CALC("123456789")); }, "2", ""},
        {"MODULUS11VALID(\"1234567891\")", [](KoltraTable) { return number(MODULUS11VALID("1234567892")); }, "-1",
         "0"},
        // A ciphertext that no key decrypts would be a wrong result, so each
        // encryption is judged by decrypting what it gave.
        {"DECRYPT(ENCRYPT(text,key),key)",
         [](KoltraTable) {
             const std::string c = take(ENCRYPT("Kundennummer 10473", "richtig"));
             return c.empty() ? std::string() : take(DECRYPT(c.c_str(), "richtig"));
         },
         "Kundennummer 10473", ""},
        {"DECRYPT7(ENCRYPT7(text,key),key)",
         [](KoltraTable) {
             const std::string c = take(ENCRYPT7("Kundennummer 10473", "richtig"));
             return c.empty() ? std::string() : take(DECRYPT7(c.c_str(), "richtig"));
         },
         "Kundennummer 10473", ""},
        {"DECRYPTZ(ENCRYPTZ(text,key),key)",
         [](KoltraTable) {
             const std::string c = take(ENCRYPTZ("Kundennummer 10473", "richtig"));
             return c.empty() ? std::string() : take(DECRYPTZ(c.c_str(), "richtig"));
         },
         "Kundennummer 10473", ""},
        {"DECRYPT(sealed,key)", [sealed](KoltraTable) { return text(DECRYPT(sealed.c_str(), "richtig")); },
         "Kundennummer 10473", ""},
        {"DECRYPT7(sealed7,key)", [sealed7](KoltraTable) { return text(DECRYPT7(sealed7.c_str(), "richtig")); },
         "Kundennummer 10473", ""},
        {"DECRYPTZ(sealedZ,key)", [sealedZ](KoltraTable) { return text(DECRYPTZ(sealedZ.c_str(), "richtig")); },
         "Kundennummer 10473", ""},
    };
    return r;
}

// A tick count that moves on 100 ms at every reading, so that the failure path of
// decryption, which the wrong-key rows take, costs no real time.
uint32_t fakeTicks = 0;
uint32_t nextTick() { return fakeTicks += 100; }

// True when a refusal set before the call is still waiting: the call made fewer than
// `n` allocations. Probing consumes it.
bool refusalStillPending(int32_t n)
{
    bool pending = false;
    for (int32_t i = 0; i < n && !pending; ++i) {
        void *p = FarAlloc(8);
        pending = p == nullptr;
        FarFree(p, 8);
    }
    FarFailAllocation(0);
    return pending;
}

// One call on a fresh fixture with the n-th allocation refused (0: none). `refused`
// tells whether the refusal was met.
struct Outcome {
    std::string result, table;
    int error = 0;
    int64_t bytesChange = 0;  // far-heap bytes the call added, the table still alive
    bool refused = false;
};

Outcome runOnce(const Row &row, int32_t n)
{
    KoltraTable t = fixture();
    lastError();
    const int64_t bytes = FarBytesInUse();
    FarFailAllocation(n);
    Outcome run;
    run.result = row.run(t);
    run.refused = n > 0 && !refusalStillPending(n);
    FarFailAllocation(0);
    run.error = lastError();
    run.table = contents(t);
    run.bytesChange = FarBytesInUse() - bytes;
    ITABDELETE(&t);
    return run;
}

TEST(AllocationFailureSweep, EveryRefusalGivesTheResultOrTheNeutralOneAndLeavesTheHeapAsItWas)
{
    PlatformSetTickSource(nextTick);
    const dos_tree::Tree tree;
    KoltraTable pristine = fixture();
    const std::string before = contents(pristine);
    ITABDELETE(&pristine);
    const int64_t heapAtStart = FarBytesInUse();

    int failurePoints = 0;
    for (const Row &row : rows(tree)) {
        SCOPED_TRACE(row.call);
        const Outcome full = runOnce(row, 0);
        ASSERT_EQ(full.result, row.expected);
        ASSERT_EQ(FarBytesInUse(), heapAtStart);
        for (int32_t n = 1; n < 10000; ++n) {
            SCOPED_TRACE(testing::Message() << "allocation " << n << " refused");
            const Outcome run = runOnce(row, n);
            if (!run.refused)
                break;
            ++failurePoints;
            EXPECT_TRUE(run.result == row.expected || run.result == row.neutral ||
                        (!row.documented.empty() && run.result == row.documented))
                << "result \"" << run.result << "\"";
            EXPECT_TRUE(run.error == full.error || run.error == row.refusalError) << "error " << run.error;
            // Untouched, or changed exactly as the unrefused call changes it.
            if (run.table == before)
                EXPECT_EQ(run.bytesChange, 0);
            else if (run.table == full.table)
                EXPECT_EQ(run.bytesChange, full.bytesChange);
            else
                ADD_FAILURE() << "table reads back as " << run.table << "\nbefore " << before << "\nafter  " << full.table;
            EXPECT_EQ(FarBytesInUse(), heapAtStart);
        }
    }
    PlatformSetTickSource(nullptr);
    EXPECT_EQ(HostStringsAlive(), 0);
    EXPECT_EQ(FarBytesInUse(), heapAtStart);
    RecordProperty("failure_points", failurePoints);
    std::cout << "allocation-failure sweep: " << failurePoints << " failure points\n";
}

}  // namespace
