// ANSITOASCII and ASCIITOANSI through the library: same length, round trips, and the
// empty text.
#include <gtest/gtest.h>

#include <string>

#include "koltra.h"
#include "support/host.h"

namespace {

using testing_support::take;

TEST(CharsetExports, RoundTripKeepsSharedCharactersAndLength)
{
    struct Case {
        std::string ansi, oem;
    } cases[] = {
        {"Gr\xFC\xDF" "e, K\xF6ln!", "Gr\x81\xE1" "e, K\x94ln!"},
        {"caf\xE9 \xA3" "5", "caf\x82 \x9C" "5"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ansi);
        EXPECT_EQ(take(ANSITOASCII(c.ansi.c_str())), c.oem);
        EXPECT_EQ(take(ASCIITOANSI(c.oem.c_str())), c.ansi);
    }
    EXPECT_EQ(take(ANSITOASCII(nullptr)), "");
    // A character the DOS set lacks keeps the length.
    EXPECT_EQ(take(ANSITOASCII("x\x80y")), "x?y");
}

}  // namespace
