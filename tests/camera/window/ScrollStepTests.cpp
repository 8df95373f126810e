/*
 * Table tests of ScrollStep, which takes a bar's SCROLLINFO, a scroll code and the last allowed
 * position, then reports whether the position changes and writes the new one. Bar builds a bar
 * from 0 to max.
 */
#include "camera/window/ScrollStep.h"

#include <gtest/gtest.h>

namespace {

SCROLLINFO Bar(int pos, int max, int page, int track = 0)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.nMin = 0;
    si.nMax = max;
    si.nPage = static_cast<UINT>(page);
    si.nPos = pos;
    si.nTrackPos = track;
    return si;
}

// Range 0..100, page 30: the bar's own end is 71; the controls strip stops at 70.
TEST(ScrollStepTest, StepsAndEnds)
{
    struct Case
    {
        int pos;
        WORD code;
        int lastPos;
        bool change;
        // The position is checked even when change is false; for example, a line up from 0 still
        // writes -1.
        int position;
    } cases[] = {
        {0, SB_LINEUP, 71, false, -1},   {5, SB_LINEUP, 71, true, 4},      {5, SB_TOP, 71, true, 4},
        {70, SB_LINEDOWN, 71, true, 71}, {70, SB_LINEDOWN, 70, false, 71}, {5, SB_BOTTOM, 70, true, 6},
        {10, SB_PAGEUP, 71, true, 0},    {0, SB_PAGEUP, 71, false, 0},     {50, SB_PAGEDOWN, 71, true, 71},
        {50, SB_PAGEDOWN, 70, true, 70}, {100, SB_PAGEDOWN, 70, false, 70}, {100, SB_PAGEDOWN, 71, true, 71},
    };
    for (const Case& c : cases)
    {
        int position = -99;
        // With pos 70, a line down moves to 71 when lastPos is 71 but reports no change when
        // lastPos is 70, though it still writes 71.
        EXPECT_EQ(c.change, ScrollStep(Bar(c.pos, 100, 30), c.code, c.lastPos, &position))
            << "pos " << c.pos << " code " << c.code << " last " << c.lastPos;
        EXPECT_EQ(c.position, position) << "pos " << c.pos << " code " << c.code << " last " << c.lastPos;
    }
}

TEST(ScrollStepTest, ThumbTrackMovesOnlyWhenTheThumbMoved)
{
    int position = 0;
    EXPECT_TRUE(ScrollStep(Bar(10, 100, 30, 40), SB_THUMBTRACK, 71, &position));
    EXPECT_EQ(40, position);
    // A thumb already at its track position, or the end of a scroll, reports no change.
    EXPECT_FALSE(ScrollStep(Bar(40, 100, 30, 40), SB_THUMBTRACK, 71, &position));
    EXPECT_FALSE(ScrollStep(Bar(40, 100, 30, 10), SB_ENDSCROLL, 71, &position));
}

} // namespace
