#pragma once

#include "calibrator/core/CameraImages.h"
#include "calibrator/core/PhaseExtraction.h"

#include <wx/image.h>

// Amplitude spectrum of frame 0 as a grey image of (2*(W/2)+1) x H pixels: zero frequency at (W/2, H/2),
// the strongest frequency black, no energy white. A frame that is zero everywhere gives a black image.
// FFTW planning is not thread-safe: call from one thread only (the GUI thread). All of it runs on the
// calling thread: the transform, the magnitudes and the grey pixels.
// Leaves out invalid when the set has no usable size or the transform buffer or the image cannot be allocated.
void BuildSpectrumImage(wxImage& out, const OCameraImages& images);

// Why a rectangle holds no carrier.
enum class CarrierRefusal
{
    None,
    // No pixel of it lies on the spectrum image (drawn wholly beside the picture).
    BesideTheSpectrum,
    // It holds the zero frequency and no other pixel that shows energy.
    ZeroFrequencyOnly,
    // It lies away from the zero frequency and none of its pixels shows energy.
    NoEnergy
};

// The darkest pixel (red value) of the rectangle spanned by the two selection corners (spectrum pixels,
// either drag direction), clipped to the spectrum image; on a tie the upper row, then the left pixel wins.
// Converts it to the carrier frequency of a W x H frame: fx = (px - W/2) / W, fy = (py - H/2) / H.
// The zero frequency (the pixel that gives fx = fy = 0) is never taken: a carrier there would make every
// phase 0. False, freq unchanged, when no other pixel of the rectangle lies on the image, or when none of
// its other pixels is darker than blank (254): a rectangle that shows no energy holds no carrier. refusal,
// when given, receives why (None when found).
bool FindCarrierFrequency(const wxImage& spectrum, float selectionX0, float selectionY0, float selectionX1,
                          float selectionY1, int imageWidth, int imageHeight, CarrierFrequency& freq,
                          CarrierRefusal* refusal = nullptr);
