#include "calibrator/dialogs/CarrierFrequencySelection.h"

#include <wx/image.h>
#include <wx/utils.h>

#include "calibrator/core/AmplitudeImage.h"
#include "calibrator/dialogs/FrequencySelectorDlg.h"

bool SelectCarrierFrequency(wxWindow* parent, const OCameraImages& images, CarrierFrequency& freq)
{
    wxImage spectrum;
    BuildSpectrumImage(spectrum, images);
    if (!spectrum.IsOk())
        return false;

    // A rectangle drawn wholly beside the centred picture holds no spectrum pixel: ask again rather
    // than end the run.
    for (;;)
    {
        FrequencySelectorDlg dialog(spectrum, parent);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        wxBusyCursor busy;
        if (FindCarrierFrequency(spectrum, dialog.selectionX0, dialog.selectionY0, dialog.selectionX1,
                                 dialog.selectionY1, images.GetWidth(), images.GetHeight(), freq))
            return true;
    }
}
