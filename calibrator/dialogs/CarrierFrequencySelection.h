#pragma once
// Lets the operator pick the carrier frequency on the amplitude spectrum of frame 0.
#include "calibrator/core/CameraImages.h"
#include "calibrator/core/PhaseExtraction.h"

class wxWindow;

// Shows the frequency selector over parent and turns the darkest pixel of the dragged rectangle into freq.
// False, freq unchanged, when the operator cancelled or closed the selector.
bool SelectCarrierFrequency(wxWindow* parent, const OCameraImages& images, CarrierFrequency& freq);
