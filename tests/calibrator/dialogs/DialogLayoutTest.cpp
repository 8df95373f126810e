// Every dialog of the calibrator shows its labels and column headers whole, in both interface languages.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/image.h>

#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/dialogs/CalibrationDataProcessorDlg.h"
#include "calibrator/dialogs/CalibrationInfoDlg.h"
#include "calibrator/dialogs/EditControllersList.h"
#include "calibrator/dialogs/FrequencySelectorDlg.h"
#include "tests/calibrator/dialogs/DialogTestSupport.h"
#include "tests/support/LayoutChecks.h"

namespace
{
// Shown as the operator sees it, then checked.
void ExpectShownWhole(wxDialog& dialog)
{
    // The dialog is shown and updated so its controls are laid out at their real sizes before the
    // texts are measured.
    dialog.Show();
    dialog.Update();
    ExpectTextsShowInFull(&dialog);
    dialog.Hide();
}

// The parameter chooses the interface language: true is Russian.
class DialogLayout : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // The language is chosen before the test body builds its dialog, so every label is created
        // in that language.
        UseRussianTexts(GetParam());
        FillStoreWithARun();
    }
    void TearDown() override
    {
        // The language and the shared store are restored, so later tests do not inherit Russian
        // texts or this run's data.
        UseRussianTexts(false);
        OCalibrationDataStorage::GetInstance()->Reset();
    }
};
}  // namespace

TEST_P(DialogLayout, CalibrationInfoShowsEveryLabelAndHeader)
{
    CalibrationInfoDlg dialog(nullptr);
    ExpectShownWhole(dialog);
}

TEST_P(DialogLayout, CalibrationInfoWithoutRowsShowsItsHeaders)
{
    // Only the reference row is left, so the list has no items and only its column headers can be
    // checked.
    OCalibrationDataStorage::GetInstance()->CalibrationTable.resize(1);
    CalibrationInfoDlg dialog(nullptr);
    ExpectShownWhole(dialog);
}

TEST_P(DialogLayout, DataProcessingShowsEveryCheckBox)
{
    std::vector<unsigned> dacValues;
    std::vector<std::vector<float>> series(3);
    for (int i = 0; i < 20; ++i)
    {
        dacValues.push_back(unsigned(i * 64));
        for (size_t k = 0; k < series.size(); ++k)
            series[k].push_back(0.02f * i + 0.01f * std::sin(0.3f * i + k));
    }
    std::vector<float> result;
    const std::wstring model = L"C8484", controller = L"Default";
    // The dialog is given pointers to these locals and is declared after them, so it is destroyed
    // before they are.
    CalibrationDataProcessorDlg dialog(nullptr, &dacValues, &series, &result, &model, &controller);
    ExpectShownWhole(dialog);
}

TEST_P(DialogLayout, ControllersEditorAndFrequencySelectorShowTheirButtons)
{
    {
        OEditControllersList dialog(nullptr);
        ExpectShownWhole(dialog);
    }
    // A blank 64 x 48 image is enough for this check, since only the selector's controls are
    // checked.
    wxImage spectrum(64, 48);
    FrequencySelectorDlg dialog(spectrum, nullptr);
    ExpectShownWhole(dialog);
}

// The two instances are named English and Russian instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Languages, DialogLayout, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Russian" : "English"; });
