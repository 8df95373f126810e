/*
 * Tests UnwrapSeries and OCalibrationDataStorage::UnwrapPhases. UnwrapSeries removes jumps of more
 * than half a unit between neighbouring phase values by adding whole units from the jump onward,
 * then orients the series so its first step has the sign asked for. UnwrapPhases is checked for
 * the LastVoltageIndex it sets over the calibration table's phases. Either refuses a single value
 * and leaves it untouched.
 */
#include "calibrator/core/PhaseUnwrapping.h"

#include "calibrator/core/CalibrationDataStorage.h"

#include <gtest/gtest.h>

namespace
{
// EXPECT_FLOAT_EQ allows a few units in the last place. The size is asserted first so the loop
// never indexes past actual.
void ExpectSeries(const std::vector<float>& expected, const std::vector<float>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(expected[i], actual[i]) << "index " << i;
}
} // namespace

TEST(PhaseUnwrapping, RemovesJumpsAndOrientsTheFirstStep)
{
    struct Case
    {
        std::vector<float> in;
        bool sign;
        std::vector<float> out;
    };
    // Trace of {0.2, 0.45, -0.45, 0.4, -0.3}. The raw step 0.45 to -0.45 is -0.9, so 1 is added,
    // giving 0.55. The step 0.85 takes that 1 away, giving 0.4. The step -0.7 adds it again,
    // giving 0.7. A first step that is negative, as in {0, -0.25, 0.3}, negates the result when
    // sign is true.
    const Case cases[] = {
        {{0.0f, 0.4f, -0.2f, 0.1f}, true, {0.0f, 0.4f, 0.8f, 1.1f}},
        {{0.0f, 0.4f, -0.2f, 0.1f}, false, {0.0f, -0.4f, -0.8f, -1.1f}},
        {{0.0f, -0.3f, -0.45f}, true, {0.0f, 0.3f, 0.45f}},
        {{0.0f, 0.5f}, true, {0.0f, 0.5f}},          // a step of exactly 0.5 is no jump
        {{0.25f, 0.75f}, true, {0.25f, 0.75f}},      // nor of exactly +0.5 where a correction would show
        {{0.0f, 0.25f, -0.25f}, true, {0.0f, 0.25f, -0.25f}},   // nor of exactly -0.5
        {{0.0f, -0.25f, 0.3f}, true, {0.0f, 0.25f, 0.7f}},
        {{0.0f, 0.0f}, false, {0.0f, 0.0f}},
        {{0.0f, 0.0f, 0.3f}, false, {0.0f, 0.0f, 0.3f}},   // v[1] = 0 is never negated
        {{0.0f, 0.0f, 0.3f}, true, {0.0f, 0.0f, 0.3f}},
        {{0.2f, 0.45f, -0.45f, 0.4f, -0.3f}, true, {0.2f, 0.45f, 0.55f, 0.4f, 0.7f}},
    };
    for (const Case& c : cases)
    {
        std::vector<float> series = c.in;
        EXPECT_TRUE(UnwrapSeries(series, c.sign));
        ExpectSeries(c.out, series);
    }
    std::vector<float> one{0.7f};
    EXPECT_FALSE(UnwrapSeries(one, true));
    EXPECT_EQ(std::vector<float>{0.7f}, one);
}

TEST(PhaseUnwrapping, EachCorrectionIsAddedInSinglePrecision)
{
    // The last value is corrected twice (+1 at index 2, +1 again at index 4). Rounded to float after each
    // correction it ends one unit in the last place away from the value carried in double and rounded once.
    const float last = -0x1.999996p-3f;
    const float once = last + 1.0f;
    const float twice = once + 1.0f;
    // Guards that the chosen value shows the difference; otherwise the check below would prove
    // nothing.
    ASSERT_NE(float(double(last) + 2.0), twice);
    std::vector<float> series{0.0f, 0.45f, -0.1f, 0.35f, last};
    ASSERT_TRUE(UnwrapSeries(series, true));
    EXPECT_EQ((std::vector<float>{0.0f, 0.45f, -0.1f + 1.0f, 0.35f + 1.0f, twice}), series);
}

TEST(PhaseUnwrapping, LastVoltageIndexEndsBeforeOneWavelength)
{
    struct Case
    {
        std::vector<float> phases;
        bool sign;
        int lastIndex;
    };
    // Unwrapped phases of 0, 0.25, 0.5, 0.75, 1.0 end the range at index 3, the last value below 1
    // in magnitude; 0.999 keeps index 4. With sign false the phases are negated, so the last
    // becomes -1.
    const Case cases[] = {
        {{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.25f}, true, 3},
        {{0.0f, 0.25f, 0.5f, 0.75f}, true, 3},
        {{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, false, 3},
        {{0.0f, 0.25f, 0.5f, 0.75f, 0.999f}, true, 4},
    };
    for (const Case& c : cases)
    {
        OCalibrationDataStorage store;
        store.PhaseSign = c.sign;
        for (float p : c.phases)
            store.CalibrationTable.push_back({0, p});
        EXPECT_TRUE(store.UnwrapPhases());
        EXPECT_EQ(c.lastIndex, store.LastVoltageIndex);
        if (!c.sign)
            { EXPECT_EQ(-1.0f, store.CalibrationTable.back().PhaseValue); }
    }
    // A one-row table is refused, and neither LastVoltageIndex nor the phase changes.
    OCalibrationDataStorage single;
    single.LastVoltageIndex = 42;
    single.CalibrationTable.push_back({5, 0.3f});
    EXPECT_FALSE(single.UnwrapPhases());
    EXPECT_EQ(42, single.LastVoltageIndex);
    EXPECT_EQ(0.3f, single.CalibrationTable[0].PhaseValue);
}
