// Stored camera window rectangles against the monitors: reopened as stored only when the caption bar
// shows at least 100 pixels wide, over its full height, on one monitor's work area.
#include "camera/window/WindowPlacement.h"

#include <gtest/gtest.h>

TEST(WindowPlacementTest, CaptionMustShowOneHundredPixelsWideAndWholeOnOneWorkArea)
{
    const CaptionMetrics metrics = {4, 4, 19}; // caption bar from 4 below the top, 4 in from each side
    const RECT screen = {0, 0, 1024, 768};
    const RECT aboveTaskbar = {0, 0, 1024, 738};
    const RECT right = {1024, 0, 2304, 1024};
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
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RECT window;
        window.left = c.x;
        window.top = c.y;
        window.right = static_cast<LONG>(static_cast<long long>(c.x) + c.width > 0x7FFFFFFF ? 0x7FFFFFFF
                                                                                                : c.x + c.width);
        window.bottom = c.y + c.height;
        EXPECT_EQ(c.reachable, IsCaptionReachable(window, c.areas, metrics));
    }
}

TEST(WindowPlacementTest, MetricsAndWorkAreasOfThisSystem)
{
    const CaptionMetrics metrics = OverlappedCaptionMetrics();
    EXPECT_GT(metrics.frameX, 0);
    EXPECT_GE(metrics.frameY, 0);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), metrics.captionHeight);
    const std::vector<RECT> areas = MonitorWorkAreas();
    ASSERT_FALSE(areas.empty());
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_TRUE(EqualRect(&work, &areas[0]));
}
