#pragma once
// The picture that the frequency selector paints: a part of the amplitude spectrum scaled to the panel.
#include <wx/gdicmn.h>
#include <wx/image.h>

// The part of spectrum (clipped to the image) scaled to width x height pixels, RGB without alpha.
// Where the picture is smaller than the part, each picture pixel takes the darkest value (per channel) of
// the spectrum pixels that it covers: the carrier and the zero frequency are single dark pixels on white,
// which picking the nearest pixel would drop at most zooms below 1. Otherwise the nearest pixel.
// The spectrum itself is left as it is. An empty part or size gives an invalid image.
wxImage ScaleAmplitudeView(const wxImage& spectrum, const wxRect& part, int width, int height);
