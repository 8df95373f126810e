// Stored camera window rectangles against the monitors: reopened only when the caption bar shows at least
// 100 pixels wide, over its full height, on one monitor's work area, and then wholly inside that area.
#include "camera/window/WindowPlacement.h"

#include <gtest/gtest.h>

TEST(WindowPlacementTest, CaptionMustShowOneHundredPixelsWideAndWholeOnOneWorkArea)
{
    // With x = 920 and width 850, the caption runs from 924 to 1766, and 100 pixels of it lie left
    // of 1024; with x = 921 only 99 do.
    const CaptionMetrics metrics = {4, 4, 19}; // caption bar from 4 below the top, 4 in from each side
    const RECT screen = {0, 0, 1024, 768};
    // Caption from y = 720 runs 724 to 743, past this area's bottom of 738.
    const RECT aboveTaskbar = {0, 0, 1024, 738};
    const RECT right = {1024, 0, 2304, 1024};
    // At y = 745 the 19-high caption spans 749 to 768 and fits; at y = 746 it ends at 769; at y =
    // -4 it starts at 0 and fits, at -5 it starts at -1.
    const struct Case
    {
        const char* what;
        int x, y, width, height;
        std::vector<RECT> areas;
        bool reachable;
    } cases[] = {
        {"wholly shown", 40, 50, 850, 515, {screen}, true},
        {"stored by a larger screen: a 14 x 16 corner", 1010, 752, 850, 515, {screen}, false},
        {"caption 100 wide at the right edge", 920, 100, 850, 515, {screen}, true},
        {"caption 99 wide at the right edge", 921, 100, 850, 515, {screen}, false},
        {"caption 100 wide at the left edge", -746, 100, 850, 515, {screen}, true},
        {"caption 99 wide at the left edge", -747, 100, 850, 515, {screen}, false},
        {"caption just inside the top", 100, -4, 850, 515, {screen}, true},
        {"caption one pixel above the top", 100, -5, 850, 515, {screen}, false},
        {"caption just inside the bottom", 100, 745, 850, 515, {screen}, true},
        {"caption one pixel below the bottom", 100, 746, 850, 515, {screen}, false},
        {"caption under the taskbar", 100, 720, 850, 515, {aboveTaskbar}, false},
        {"on a second monitor", 1500, 100, 850, 515, {screen, right}, true},
        {"where a second monitor was", 1500, 100, 850, 515, {screen}, false},
        {"caption split 60 and 60 between two monitors", 1024 - 64, 100, 128, 515, {screen, right}, false},
        {"parked by the system when minimised", -32000, -32000, 850, 515, {screen}, false},
        {"beyond any coordinate", 2147483000, 40, 600, 515, {screen}, false},
        {"no monitor", 40, 50, 850, 515, {}, false},
    };
    // In the split case x = 960 and width 128 put the caption at 964 to 1084, which is 60 pixels
    // on each monitor and not 100 on either.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RECT window;
        window.left = c.x;
        window.top = c.y;
        // The sum is formed in long long and clamped to the largest LONG, since 2147483000 + 600
        // would overflow.
        window.right = static_cast<LONG>(static_cast<long long>(c.x) + c.width > 0x7FFFFFFF ? 0x7FFFFFFF
                                                                                                : c.x + c.width);
        window.bottom = c.y + c.height;
        // With no work areas, no rectangle is ever reachable.
        EXPECT_EQ(c.reachable, IsCaptionReachable(window, c.areas, metrics));
    }
}

TEST(WindowPlacementTest, MetricsAndWorkAreasOfThisSystem)
{
    const CaptionMetrics metrics = OverlappedCaptionMetrics();
    EXPECT_GT(metrics.frameX, 0);
    EXPECT_GE(metrics.frameY, 0);
    // The caption height must be the system's own caption metric, while the frames only need to be
    // positive, or not negative for frameY.
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), metrics.captionHeight);
    const std::vector<RECT> areas = MonitorWorkAreas();
    ASSERT_FALSE(areas.empty());
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The first work area must be the primary monitor's, which SPI_GETWORKAREA reports.
    EXPECT_TRUE(EqualRect(&work, &areas[0]));
}

// A stored rectangle that sticks out of its work area comes back inside it at its size, so that the caption's
// buttons (top right) and the controls strip (left) show; the work area that shows most of it takes it.
TEST(WindowPlacementTest, RectangleStickingOutMovesInsideItsWorkArea)
{
    const RECT screen = {0, 0, 1024, 768};
    const RECT aboveTaskbar = {0, 0, 1024, 738};
    const RECT right = {1024, 0, 2304, 1024};
    // This monitor lies left of the primary, at negative x, and starts 200 pixels lower.
    const RECT leftOfPrimary = {-1280, 200, 0, 1224};
    const struct Case
    {
        const char* what;
        RECT window;
        std::vector<RECT> areas;
        // Expected rectangles keep the window's size unless it exceeds the area; for example,
        // {904,300,1754,815} is 850 by 515 and is shifted left and up to end at 1024,768, giving
        // {174,253,1024,768}.
        RECT expected;
    } cases[] = {
        {"wholly inside stays", {40, 50, 890, 565}, {screen}, {40, 50, 890, 565}},
        {"filling the screen exactly stays", {0, 0, 1024, 768}, {screen}, {0, 0, 1024, 768}},
        {"close box off the right edge", {904, 300, 1754, 815}, {screen}, {174, 253, 1024, 768}},
        {"Capture off the bottom edge", {300, 740, 1150, 1255}, {screen}, {174, 253, 1024, 768}},
        {"under the taskbar", {100, 400, 950, 915}, {aboveTaskbar}, {100, 223, 950, 738}},
        {"strip off the left edge", {-500, 100, 350, 615}, {screen}, {0, 100, 850, 615}},
        {"above the top", {100, -4, 950, 511}, {screen}, {100, 0, 950, 515}},
        {"mostly on the second monitor", {1900, 100, 2750, 615}, {screen, right}, {1454, 100, 2304, 615}},
        {"mostly on the first of two", {500, 100, 1350, 615}, {screen, right}, {174, 100, 1024, 615}},
        {"on a monitor left of the primary", {-300, 900, 550, 1415}, {screen, leftOfPrimary}, {-850, 709, 0, 1224}},
        {"larger than the screen: cut to it", {904, 300, 2198, 1385}, {screen}, {0, 0, 1024, 768}},
        {"wider only: cut in width", {-10, 20, 1290, 535}, {screen}, {0, 20, 1024, 535}},
        {"off every monitor: the nearest takes it", {3000, 100, 3850, 615}, {screen, right}, {1454, 100, 2304, 615}},
        {"no monitor: unchanged", {904, 300, 1754, 815}, {}, {904, 300, 1754, 815}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The left-of-primary case overlaps only leftOfPrimary, so it is pushed right to x = 0 and
        // up to end at 1224, which gives {-850,709,0,1224}.
        const RECT moved = MoveInsideWorkArea(c.window, c.areas);
        EXPECT_EQ(c.expected.left, moved.left);
        EXPECT_EQ(c.expected.top, moved.top);
        EXPECT_EQ(c.expected.right, moved.right);
        EXPECT_EQ(c.expected.bottom, moved.bottom);
    }
}
