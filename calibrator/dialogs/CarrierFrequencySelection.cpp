#include "calibrator/dialogs/CarrierFrequencySelection.h"

#include <wx/image.h>
#include <wx/utils.h>

#include "calibrator/core/AmplitudeImage.h"
#include "calibrator/dialogs/FrequencySelectorDlg.h"

namespace
{
SpectrumBuilder g_buildSpectrum = &BuildSpectrumImage;
}

SpectrumBuilder SetSpectrumBuilderForTests(SpectrumBuilder builder)
{
    const SpectrumBuilder previous = g_buildSpectrum;
    g_buildSpectrum = builder ? builder : &BuildSpectrumImage;
    return previous;
}

CarrierSelection SelectCarrierFrequency(wxWindow* parent, const OCameraImages& images, CarrierFrequency& freq)
{
    wxImage spectrum;
    g_buildSpectrum(spectrum, images);
    if (!spectrum.IsOk())
        return CarrierSelection::NoSpectrum;

    // A rectangle drawn wholly beside the centred picture holds no spectrum pixel: ask again rather
    // than end the run.
    for (;;)
    {
        FrequencySelectorDlg dialog(spectrum, parent);
        if (dialog.ShowModal() != wxID_OK)
            return CarrierSelection::Cancelled;
        wxBusyCursor busy;
        if (FindCarrierFrequency(spectrum, dialog.selectionX0, dialog.selectionY0, dialog.selectionX1,
                                 dialog.selectionY1, images.GetWidth(), images.GetHeight(), freq))
            return CarrierSelection::Selected;
    }
}
