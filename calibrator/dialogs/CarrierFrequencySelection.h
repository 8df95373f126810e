#pragma once
// Lets the operator pick the carrier frequency on the amplitude spectrum of frame 0.
#include "calibrator/core/CameraImages.h"
#include "calibrator/core/PhaseExtraction.h"

class wxImage;
class wxWindow;

enum class CarrierSelection
{
    Selected,
    Cancelled,
    // The spectrum could not be computed (no memory for the transform, no plan): nothing was shown.
    NoSpectrum
};

// Shows the frequency selector over parent and turns the darkest pixel of the dragged rectangle, the zero
// frequency left out, into freq; a rectangle with no other pixel that shows energy is reported over the
// selector, which stays as it was for another rectangle. freq changes only when the result is Selected.
CarrierSelection SelectCarrierFrequency(wxWindow* parent, const OCameraImages& images, CarrierFrequency& freq);

// Test seam: replaces the function that builds the spectrum image (null restores the real one) and
// returns the one that was in use.
using SpectrumBuilder = void (*)(wxImage& out, const OCameraImages& images);
SpectrumBuilder SetSpectrumBuilderForTests(SpectrumBuilder builder);
