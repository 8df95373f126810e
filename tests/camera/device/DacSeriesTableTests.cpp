#include <gtest/gtest.h>

#include "camera/device/DacSeriesTable.h"

// Value i is (range mod 58) / 2 + i * (range / 58), the range's minimum not added. A "usb" camera's
// table holds the series from entry 0, the others' from entry 1 after a leading frame of value 0;
// every later entry holds its own index.
TEST(DacSeriesTable, SeriesAndTableForEveryRangeAndInterface)
{
    const struct
    {
        uint32_t min, max;
        int first, step;
    } cases[] = {
        {0, 4095, 17, 70},   // the camera's full range: 17, 87, ... 4077
        {0, 40, 20, 0},      // narrower than 58 steps: every value is the offset
        {0, 57, 28, 0},      // one short of a step
        {0, 58, 0, 1},       // exactly one step each, no remainder
        {100, 300, 13, 3},   // 13 ... 187, not 113 ... 287
        {4095, 4095, 0, 0},  // empty range
    };
    for (const auto& c : cases)
        for (const bool usb : {true, false})
        {
            SCOPED_TRACE(testing::Message() << "range " << c.min << ".." << c.max << (usb ? " usb" : " other"));
            const DacSeriesTable table = MakeDacSeriesTable(DcamMakeInquiry(true, false, true, c.min, c.max), usb);
            for (int i = 0; i < DAC_SERIES_FRAMES; ++i)
                ASSERT_EQ(table.values[i], c.first + i * c.step) << "value " << i;
            const int lead = usb ? 0 : 1;
            EXPECT_EQ(table.entries[0], table.values[0]);
            for (int i = 0; i < DAC_SERIES_FRAMES; ++i)
                ASSERT_EQ(table.entries[lead + i], table.values[i]) << "entry " << lead + i;
            for (int k = lead + DAC_SERIES_FRAMES; k < DAC_TABLE_ENTRIES; ++k)
                ASSERT_EQ(table.entries[k], k) << "entry " << k;
        }
}
