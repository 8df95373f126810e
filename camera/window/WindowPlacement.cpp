#include "camera/window/WindowPlacement.h"

#include <algorithm>

namespace {

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas)
{
    MONITORINFO info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(monitor, &info))
        reinterpret_cast<std::vector<RECT>*>(areas)->push_back(info.rcWork);
    return TRUE;
}

// How far [low, high) lies outside [areaLow, areaHigh), or minus how much of it lies inside.
long long Gap(long long low, long long high, long long areaLow, long long areaHigh)
{
    return std::max(low, areaLow) - std::min(high, areaHigh);
}

// The start of a span of this length moved into [areaLow, areaHigh); the span is no longer than the area.
long long MoveInside(long long low, long long length, long long areaLow, long long areaHigh)
{
    return std::max(areaLow, std::min(low, areaHigh - length));
}

} // namespace

CaptionMetrics OverlappedCaptionMetrics()
{
    // The borders that the system adds around a client area of nothing: caption and frame.
    RECT rc = {0, 0, 0, 0};
    AdjustWindowRectEx(&rc, WS_OVERLAPPEDWINDOW, FALSE, 0);
    CaptionMetrics metrics;
    metrics.frameX = -rc.left;
    metrics.frameY = rc.bottom;
    metrics.captionHeight = -rc.top - rc.bottom;
    return metrics;
}

std::vector<RECT> MonitorWorkAreas()
{
    std::vector<RECT> areas;
    EnumDisplayMonitors(nullptr, nullptr, &AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

bool IsCaptionReachable(const RECT& window, const std::vector<RECT>& workAreas, const CaptionMetrics& metrics)
{
    // In 64 bits: a stored rectangle may lie anywhere in the 32-bit range.
    const long long left = static_cast<long long>(window.left) + metrics.frameX;
    const long long right = static_cast<long long>(window.right) - metrics.frameX;
    const long long top = static_cast<long long>(window.top) + metrics.frameY;
    const long long bottom = top + metrics.captionHeight;
    for (const RECT& area : workAreas)
    {
        const long long shownWidth = std::min<long long>(right, area.right) - std::max<long long>(left, area.left);
        if (shownWidth >= kReachableCaptionWidth && top >= area.top && bottom <= area.bottom)
            return true;
    }
    return false;
}

RECT MoveInsideWorkArea(const RECT& window, const std::vector<RECT>& workAreas)
{
    // In 64 bits: a stored rectangle may lie anywhere in the 32-bit range.
    const RECT* best = nullptr;
    long long bestShown = 0;
    long long bestGap = 0;
    for (const RECT& area : workAreas)
    {
        const long long gapX = Gap(window.left, window.right, area.left, area.right);
        const long long gapY = Gap(window.top, window.bottom, area.top, area.bottom);
        // Shown: the overlap's area; else the distance, the larger of the two gaps.
        const long long shown = gapX < 0 && gapY < 0 ? gapX * gapY : 0;
        const long long gap = std::max(gapX, gapY);
        if (!best || shown > bestShown || (shown == 0 && bestShown == 0 && gap < bestGap))
        {
            best = &area;
            bestShown = shown;
            bestGap = gap;
        }
    }
    if (!best)
        return window;
    const long long width = std::min<long long>(static_cast<long long>(window.right) - window.left,
                                                static_cast<long long>(best->right) - best->left);
    const long long height = std::min<long long>(static_cast<long long>(window.bottom) - window.top,
                                                 static_cast<long long>(best->bottom) - best->top);
    RECT moved;
    moved.left = static_cast<LONG>(MoveInside(window.left, width, best->left, best->right));
    moved.top = static_cast<LONG>(MoveInside(window.top, height, best->top, best->bottom));
    moved.right = static_cast<LONG>(moved.left + width);
    moved.bottom = static_cast<LONG>(moved.top + height);
    return moved;
}
