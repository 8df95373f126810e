#include "calibrator/app/DialogOperator.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "calibrator/app/QueuedInput.h"
#include "calibrator/dialogs/CalibrationDataProcessorDlg.h"
#include "calibrator/dialogs/CarrierFrequencySelection.h"
#include "calibrator/dialogs/MessageBoxOver.h"

// Last: its renaming macros must not reach the wx headers.
#include <windows.h>

DialogOperator::DialogOperator(wxWindow& window, IDialogOperatorOwner& owner) : m_dialog(window), m_owner(owner) {}

CarrierAnswer DialogOperator::ChooseCarrier(const OCameraImages& images, CarrierFrequency& carrier)
{
    // The capture and the spectrum come before the selector, the carrier search before its refusal.
    const DropInputBeforeDialogs fresh;
    switch (SelectCarrierFrequency(&m_dialog, images, carrier))
    {
    case CarrierSelection::Selected:
        return CarrierAnswer::Chosen;
    case CarrierSelection::NoSpectrum:
        return CarrierAnswer::NoSpectrum;
    case CarrierSelection::Cancelled:
        break;
    }
    return CarrierAnswer::Cancelled;
}

std::wstring DialogOperator::ChooseArchivePath()
{
    DropQueuedInput();
    return wxFileSelector(_("Choose file to store the calibration data"), wxEmptyString, wxT("calibration_images"),
                          wxT("dat"), _("Data files (*.dat)|*.dat"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT, &m_dialog)
        .ToStdWstring();
}

void DialogOperator::ShowMessage(const wxString& text, const wxString& caption, long style)
{
    DropQueuedInput();
    MessageBoxOver(m_dialog, text, caption, style);
}

bool DialogOperator::ConfirmResults(const std::vector<unsigned>& dacValues,
                                    const std::vector<std::vector<float>>& series, std::vector<float>& result,
                                    const std::wstring& cameraModel, const std::wstring& controller)
{
    CalibrationDataProcessorDlg dialog(&m_dialog, &dacValues, &series, &result, &cameraModel, &controller);
    // A Return typed during the phase series would accept the results unseen, an Escape drop them.
    DropQueuedInput();
    return dialog.ShowModal() == wxID_OK;
}

bool DialogOperator::PollCloseRequest()
{
    // A close posted while a capture held the GUI thread waits in the queue until some dialog's loop
    // runs, which may be only after every remaining cycle: it is taken from there first.
    const HWND self = static_cast<HWND>(m_dialog.GetHWND());
    MSG message;
    while (PeekMessageW(&message, self, WM_CLOSE, WM_CLOSE, PM_REMOVE))
        DispatchMessageW(&message);
    return m_owner.IsCloseRequested();
}

void DialogOperator::ShowBusy(bool busy)
{
    if (busy)
        wxBeginBusyCursor();
    else
        wxEndBusyCursor();
}

void DialogOperator::WaitFor(const std::function<bool()>& done)
{
    wxBusyCursor busy;
    while (!done())
    {
        // Paint messages only: the windows stay drawn, and nothing the operator does can start
        // anything while the run waits; the keys and clicks of the wait go.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_PAINT);
        MSG message;
        // Bounded: a window that does not validate its region would keep the message coming.
        for (int i = 0; i < 64 && PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
            DispatchMessageW(&message);
        DropQueuedInput();
    }
    // What came after the last look, as the work ended.
    DropQueuedInput();
}

void DialogOperator::GiveBack(bool refreshStatus)
{
    // Read once the dialog is enabled, a click or a Return of the run's last steps would press "Execute".
    DropQueuedInput();
    m_owner.GiveBack(refreshStatus);
}

void DialogOperator::UseController(const std::wstring& controller, bool makeActive)
{
    m_owner.UseController(controller, makeActive);
}
