#include "calibrator/dialogs/CarrierFrequencySelection.h"

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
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

    // A rectangle that holds no spectrum pixel but the zero frequency, or none at all (drawn wholly beside
    // the centred picture), selects nothing: the operator is told so and asked again rather than the run
    // ended or a flat calibration made.
    for (;;)
    {
        FrequencySelectorDlg dialog(spectrum, parent);
        if (dialog.ShowModal() != wxID_OK)
            return CarrierSelection::Cancelled;
        bool found = false;
        {
            wxBusyCursor busy;
            found = FindCarrierFrequency(spectrum, dialog.selectionX0, dialog.selectionY0, dialog.selectionX1,
                                         dialog.selectionY1, images.GetWidth(), images.GetHeight(), freq);
        }
        if (found)
            return CarrierSelection::Selected;
        wxMessageBox(_("No carrier frequency is selected. The zero frequency in the middle of the spectrum cannot "
                       "be the carrier: select the dark spot of the carrier beside it."),
                     _("Message"), wxOK | wxICON_EXCLAMATION, parent);
    }
}
