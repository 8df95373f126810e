/*
 * Turns a scroll-bar command into a new position and whether the bar moves; top and bottom act
 * like single line steps.
 */
#include "camera/window/ScrollStep.h"

#include <algorithm>

bool ScrollStep(const SCROLLINFO& si, WORD code, int lastPos, int* position)
{
    const int page = static_cast<int>(si.nPage);
    switch (code)
    {
    case SB_LINEUP:
    case SB_TOP:
        *position = si.nPos - 1;
        return si.nPos >= 1;
    case SB_LINEDOWN:
    case SB_BOTTOM:
        *position = si.nPos + 1;
        return si.nPos < lastPos;
    // Page moves are clamped to 0 and lastPos; line moves are not.
    case SB_PAGEUP:
        *position = std::max(si.nPos - page, 0);
        return si.nPos >= 1;
    case SB_PAGEDOWN:
        *position = std::min(si.nPos + page, lastPos);
        return si.nPos < lastPos + page;
    case SB_THUMBTRACK:
        *position = si.nTrackPos;
        return si.nTrackPos != si.nPos;
    default:
        *position = si.nPos;
        return false;
    }
}
