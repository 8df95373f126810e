#include "calibrator/core/ParallelFor.h"
#include "tests/support/SeamGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
int g_setting = -1;

void SetSetting(int value)
{
    g_setting = value;
}
} // namespace

// However a test leaves the scope, its seams are back at the program's setting for the tests that follow.
TEST(SeamGuard, SeamsAreBackWhenAnExceptionLeavesTheScope)
{
    try
    {
        const SeamGuard threads(g_parallelForThreadsThatStart, 2);
        const SeamGuard setter(SetSetting, 5, -1);
        EXPECT_EQ(2, g_parallelForThreadsThatStart);
        EXPECT_EQ(5, g_setting);
        throw std::runtime_error("the test ends early");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(-1, g_parallelForThreadsThatStart);
    EXPECT_EQ(-1, g_setting);
}
