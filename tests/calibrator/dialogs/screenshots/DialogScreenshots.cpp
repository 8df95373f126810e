// Shows every calibrator dialog once with sample data and saves its client area as a PNG, for review.
// Usage: calibrator_dialog_screenshots OUTPUT_FOLDER [CATALOG_FOLDER]
// With CATALOG_FOLDER (holding ru/VeskPhaseCalibrator.mo) the dialogs are shown in Russian.
#include <cmath>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/translation.h>

#include "calibrator/core/AmplitudeImage.h"
#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/dialogs/CalibrationDataProcessorDlg.h"
#include "calibrator/dialogs/CalibrationInfoDlg.h"
#include "calibrator/dialogs/EditControllersList.h"
#include "calibrator/dialogs/FrequencySelectorDlg.h"
#include "tests/calibrator/dialogs/DialogTestSupport.h"
#include "tests/support/WxTestStart.h"

namespace
{
// Shows the dialog, lets it paint, and saves its client area.
bool Capture(wxDialog& dialog, const wxString& folder, const wxString& name)
{
    dialog.Show();
    dialog.Raise();
    dialog.Refresh();
    dialog.Update();
    wxTheApp->Yield(true);
    const wxSize size = dialog.GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxClientDC screen(&dialog);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    dialog.Hide();
    const wxString path = folder + wxFileName::GetPathSeparator() + name + wxT(".png");
    return bitmap.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG);
}

// A frame with a tilted cosine fringe: the spectrum shows two dark carrier spots beside the centre.
OCameraImages FringeFrame(int width, int height)
{
    OCameraImages images;
    images.Init(false, 1, 8, width, height, 1);
    unsigned char* pixels = images.GetImage(0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = (unsigned char)(128.0 + 90.0 * std::cos(2.0 * M_PI * (x / 12.0 + y / 40.0)));
    return images;
}

void FillStore()
{
    FillStoreWithARun();
    OCalibrationDataStorage::GetInstance()->ControllersList = {L"Default", L"New Controller 1", L"Piezo stage"};
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    if (!StartWx(L"calibrator_dialog_screenshots", wxT("VeskDialogScreenshots")))
        return 1;
    const wxString folder = wxString::FromUTF8(argv[1]);
    if (argc >= 3)
    {
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(argv[2]));
        wxTranslations* translations = new wxTranslations;
        translations->SetLanguage(wxLANGUAGE_RUSSIAN);
        translations->AddCatalog(wxT("VeskPhaseCalibrator"));
        wxTranslations::Set(translations);
    }
    FillStore();

    bool ok = true;
    {
        // A camera-sized frame: at the opening zoom the spectrum is shown reduced to about a third.
        const OCameraImages frame = FringeFrame(1280, 1024);
        wxImage spectrum;
        BuildSpectrumImage(spectrum, frame);
        FrequencySelectorDlg dialog(spectrum, nullptr);
        // Around the carrier at (640 + 1280 / 12, 512 + 1024 / 40).
        dialog.selectionX0 = 725.0f;
        dialog.selectionY0 = 515.0f;
        dialog.selectionX1 = 770.0f;
        dialog.selectionY1 = 560.0f;
        dialog.okButton->Enable();
        ok &= Capture(dialog, folder, wxT("FrequencySelectorDlg"));
    }
    {
        std::vector<unsigned> dacValues;
        std::vector<std::vector<float>> series(5);
        for (int i = 0; i < 59; ++i)
        {
            dacValues.push_back(unsigned(i * 64));
            for (size_t k = 0; k < series.size(); ++k)
                series[k].push_back(0.02f * i + 0.0004f * i * i / 59 + 0.01f * std::sin(0.3f * i + k));
        }
        std::vector<float> result;
        const std::wstring model = L"C8484", controller = L"Default";
        CalibrationDataProcessorDlg dialog(nullptr, &dacValues, &series, &result, &model, &controller);
        wxCheckBox* initial = wxDynamicCast(dialog.FindWindow(CalibrationDataProcessorDlgBase::ID_INITIAL_DATA), wxCheckBox);
        initial->SetValue(true);
        ok &= Capture(dialog, folder, wxT("CalibrationDataProcessorDlg"));
    }
    {
        CalibrationInfoDlg dialog(nullptr);
        ok &= Capture(dialog, folder, wxT("CalibrationInfoDlg"));
    }
    {
        OEditControllersList dialog(nullptr);
        ok &= Capture(dialog, folder, wxT("OEditControllersList"));
    }

    StopWx();
    return ok ? 0 : 1;
}
