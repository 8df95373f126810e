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
