// The size figure of a table: it counts in 32 bits and wraps past 2 GiB.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "table/table.h"

namespace {

TEST(TableSize, SumsPastTwoGigabytesWrap)
{
    struct Case {
        uint16_t columns;
        uint16_t longCells;  // cells of 32 767 bytes in the line
    } cases[] = {{1, 1}, {3, 3}, {1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns, " << c.longCells << " long cells");
        koltra::Table t(65535, c.columns);
        const std::string longText(32767, 'x');
        for (uint16_t col = 1; col <= c.longCells; ++col)
            t.putCell(1, col, longText);
        t.putCell(1, 0, "key");
        // Every line names line 1's block, so the figure passes 2 GiB without 2 GiB of
        // cells behind it.
        koltra::String **slots = t.slots();
        for (uint32_t l = 2; l <= 65535; ++l)
            slots[l] = slots[1];
        const int32_t size = t.sizeInBytes();
        for (uint32_t l = 2; l <= 65535; ++l)
            slots[l] = nullptr;

        const uint64_t perLine = 12u * (c.columns + 1u) + 3u + 32767u * c.longCells;
        const uint64_t full = 65536u * 4u + 65535u * perLine;
        EXPECT_EQ(size, static_cast<int32_t>(static_cast<uint32_t>(full % (uint64_t(1) << 32))));
    }
}

}  // namespace
