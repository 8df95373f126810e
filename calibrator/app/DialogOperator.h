#pragma once
// The operator of a calibration run or file load as the program meets them: the real dialogs, parented
// to the main dialog.
#include <string>

#include "calibrator/app/DialogOperatorOwner.h"
#include "calibrator/run/CalibrationOperator.h"

class wxWindow;

class DialogOperator : public ICalibrationOperator
{
public:
    // window: the main dialog's window, parent of every dialog shown; owner: the same dialog's part above.
    DialogOperator(wxWindow& window, IDialogOperatorOwner& owner);

    CarrierAnswer ChooseCarrier(const OCameraImages& images, CarrierFrequency& carrier) override;
    std::wstring ChooseArchivePath() override;
    void ShowMessage(const wxString& text, const wxString& caption, long style) override;
    bool ConfirmResults(const std::vector<unsigned>& dacValues, const std::vector<std::vector<float>>& series,
                        std::vector<float>& result, const std::wstring& cameraModel,
                        const std::wstring& controller) override;
    bool PollCloseRequest() override;
    void ShowBusy(bool busy) override;
    void WaitFor(const std::function<bool()>& done) override;
    void GiveBack(bool refreshStatus) override;
    void UseController(const std::wstring& controller, bool makeActive) override;

private:
    wxWindow& m_dialog;
    IDialogOperatorOwner& m_owner;
};
