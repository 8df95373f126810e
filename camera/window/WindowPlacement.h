#pragma once
// Whether a stored window rectangle can be reopened, and where: the operator must be able to take the
// window by its caption bar and move it, so enough of that bar has to show on a monitor, and the window
// opens wholly inside that monitor's work area.
#include <windows.h>

#include <vector>

// The caption bar must show at least this wide, and with its full height, on one monitor's work
// area: room to grab it and drag the window back.
const int kReachableCaptionWidth = 100;

// Where the caption bar of a sizeable top-level window lies inside its outer rectangle.
struct CaptionMetrics
{
    int frameX;        // left and right border
    int frameY;        // top border, above the caption
    int captionHeight;
};

// Of a WS_OVERLAPPEDWINDOW window on this system.
CaptionMetrics OverlappedCaptionMetrics();
// Work areas of every monitor, in screen coordinates.
std::vector<RECT> MonitorWorkAreas();

// True when the caption bar of a window with this outer rectangle shows on one of the work areas
// at least kReachableCaptionWidth wide and over its full height.
bool IsCaptionReachable(const RECT& window, const std::vector<RECT>& workAreas, const CaptionMetrics& metrics);

// The rectangle moved into the work area that shows most of it (the nearest when none does), as the system
// does with a restored placement: a window sticking out over an edge hides its caption's buttons or its
// controls. The size is kept, but cut to the work area's when it is larger. Unchanged without a work area.
RECT MoveInsideWorkArea(const RECT& window, const std::vector<RECT>& workAreas);
