#include "calibrator/dialogs/CarrierFrequencySelection.h"

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include "calibrator/core/AmplitudeImage.h"
#include "calibrator/dialogs/FrequencySelectorDlg.h"
#include "calibrator/dialogs/MessageBoxOver.h"

namespace
{
SpectrumBuilder g_buildSpectrum = &BuildSpectrumImage;

// What the operator is told of a rectangle that holds no carrier.
wxString CarrierRefusalText(CarrierRefusal refusal)
{
    switch (refusal)
    {
    case CarrierRefusal::ZeroFrequencyOnly:
        return _("No carrier frequency is selected: the rectangle shows no energy but the zero frequency in the "
                 "middle of the spectrum, which cannot be the carrier.\nSelect the dark spot of the carrier.");
    case CarrierRefusal::NoEnergy:
        return _("No carrier frequency is selected: the rectangle shows no energy.\nSelect the dark spot of the "
                 "carrier.");
    case CarrierRefusal::BesideTheSpectrum:
    case CarrierRefusal::None:
        break;
    }
    return _("No carrier frequency is selected: the rectangle lies beside the spectrum.\nSelect the dark spot of "
             "the carrier.");
}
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

    // A rectangle that holds no spectrum pixel but the zero frequency, none that shows energy, or none at
    // all (drawn wholly beside the centred picture), selects nothing: the operator is told so over the
    // selector and draws another one on the same view, rather than the run ended or a calibration of noise
    // or a flat one made.
    FrequencySelectorDlg dialog(spectrum, parent);
    CarrierFrequency found;
    bool accepted = false;
    const auto take = [&](FrequencySelectorDlg& selector) {
        CarrierRefusal refusal = CarrierRefusal::None;
        {
            wxBusyCursor busy;
            accepted = FindCarrierFrequency(spectrum, selector.selectionX0, selector.selectionY0,
                                            selector.selectionX1, selector.selectionY1, images.GetWidth(),
                                            images.GetHeight(), found, &refusal);
        }
        if (!accepted)
            MessageBoxOver(selector, CarrierRefusalText(refusal), _("Message"), wxOK | wxICON_EXCLAMATION);
        return accepted;
    };
    dialog.selectionCheck = take;
    for (;;)
    {
        accepted = false;
        if (dialog.ShowModal() != wxID_OK)
            return CarrierSelection::Cancelled;
        // "Ok" has checked the rectangle; a dialog ended otherwise with wxID_OK is checked here and shown
        // again as it was.
        if (accepted || take(dialog))
        {
            freq = found;
            return CarrierSelection::Selected;
        }
        dialog.ClearSelection();
    }
}
