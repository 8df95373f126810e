// When the next capture may run beside the archive in flight: by what an overlapped cycle needs beside the
// set already held, against the free memory.
#include <cstdint>

#include <windows.h>

#include <gtest/gtest.h>

#include "calibrator/run/ImageMemory.h"

namespace
{
const uint64_t MB = uint64_t(1) << 20;
// One set of 59 frames of 16-bit samples.
uint64_t SetOf(uint64_t side)
{
    return 59 * side * side * 2;
}
// What the rule asks to be free beside the set in flight.
uint64_t Needed(uint64_t set)
{
    return set + set / 5 + kOverlapFixedOverheadBytes + kOverlapMarginBytes;
}

struct OverlapCase
{
    const char* name;
    uint64_t setBytes;
    uint64_t freeBytes;   // measured with the set in flight held
    bool fits;
};

void PrintTo(const OverlapCase& c, std::ostream* out)
{
    *out << c.name;
}

class OverlapRule : public testing::TestWithParam<OverlapCase>
{
};
}  // namespace

TEST_P(OverlapRule, DecidesByWhatTheOverlappedCycleAdds)
{
    const OverlapCase& c = GetParam();
    EXPECT_EQ(c.fits, SecondImageSetFits(c.setBytes, c.freeBytes));
}

// A 4 GB process with about 200 MB of its own holds the first set when it decides.
INSTANTIATE_TEST_SUITE_P(
    Sizes, OverlapRule,
    testing::Values(OverlapCase{"Camera1280x1024", SetOf(1280) * 1024 / 1280, 4096 * MB - 200 * MB - 148 * MB, true},
                    // A third of the free memory: the quarter rule refused it.
                    OverlapCase{"Camera3072InA4GBProcess", SetOf(3072), 4096 * MB - 200 * MB - SetOf(3072), true},
                    OverlapCase{"Camera3584InA4GBProcess", SetOf(3584), 4096 * MB - 200 * MB - SetOf(3584), true},
                    OverlapCase{"Camera4096InA4GBProcess", SetOf(4096), 4096 * MB - 200 * MB - SetOf(4096), false},
                    // Less free than the set and its share: none of the rule's terms may be dropped.
                    OverlapCase{"Camera3072InLittleMemory", SetOf(3072), 1200 * MB, false},
                    // A small set in little memory: the fixed overhead and the margin do not fit.
                    OverlapCase{"SmallSetInLittleMemory", 10 * MB, 100 * MB, false},
                    OverlapCase{"ExactlyWhatItNeeds", SetOf(2048), Needed(SetOf(2048)), true},
                    OverlapCase{"OneByteShort", SetOf(2048), Needed(SetOf(2048)) - 1, false}),
    [](const testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

// Image sets need both address space to be mapped in and commit charge to be backed by: the free memory
// is the smaller of the two, whichever it is.
TEST(FreeMemory, IsTheSmallerOfAddressSpaceAndCommit)
{
    const struct
    {
        const char* name;
        uint64_t addressSpace;
        uint64_t commit;
        uint64_t free;
    } rows[] = {
        {"AddressSpaceSmall", 300 * MB, 20000 * MB, 300 * MB},
        {"CommitSmall", 3800 * MB, 500 * MB, 500 * MB},
        {"BothSmall", 90 * MB, 80 * MB, 80 * MB},
        {"NeitherSmall", 3800 * MB, 3900 * MB, 3800 * MB},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.free, FreeMemoryWithin(row.addressSpace, row.commit)) << row.name;
}

// The measurement itself, not a probe: never more than the process's address space or the commit limit.
TEST(FreeMemory, MeasuredWithinAddressSpaceAndCommit)
{
    const uint64_t measured = FreeImageMemory();
    MEMORYSTATUSEX status;
    status.dwLength = sizeof(status);
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    EXPECT_GT(measured, 0u);
    EXPECT_LE(measured, status.ullTotalVirtual);
    EXPECT_LE(measured, status.ullTotalPageFile);
}
