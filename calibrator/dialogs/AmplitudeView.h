#pragma once
// The picture that the frequency selector paints: a part of the amplitude spectrum scaled to the panel.
#include <wx/image.h>

// Where panel pixel p falls on the spectrum along one axis, for a picture painted from panel pixel offset on
// whose first pixel shows spectrum pixel viewStart: (p - offset) / zoom + viewStart, in single precision.
// The spectrum pixel there is its truncation. The selector's mouse mapping and its picture both use this,
// so a drag selects the very pixels that are drawn under it.
float PanelToSpectrumAxis(int p, int offset, float zoom, int viewStart);

// The picture painted at the given zoom whose top left pixel shows spectrum pixel (viewX, viewY): picture
// pixel (i, j) shows the spectrum pixel (trunc(PanelToSpectrumAxis(i, 0, zoom, viewX)), the same for j).
// It is at most maxWidth x maxHeight and ends where the spectrum ends. RGB without alpha.
// Where a picture pixel covers several spectrum pixels (zoom below 1) it takes the darkest value (per
// channel) of those from its own up to the next pixel's: the carrier and the zero frequency are single
// dark pixels on white, which picking one pixel would drop at most zooms below 1.
// The spectrum itself is left as it is. No pixel to show, or a zoom that is not a positive number, gives an
// invalid image.
wxImage ScaleAmplitudeView(const wxImage& spectrum, int viewX, int viewY, float zoom, int maxWidth, int maxHeight);
