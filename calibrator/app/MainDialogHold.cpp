// The main dialog shut from Execute until its run or load gives it back, and held (busy cursor, "in
// progress") while the run or load works; while shut it keeps the activation that its closing dialogs
// leave, and a click on it brings forward what shuts it.
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"

#include <wx/utils.h>

#include "calibrator/app/OwnedWindows.h"

VeskPhaseCalibratorMainDlg::WorkHold::WorkHold(VeskPhaseCalibratorMainDlg& dialog, bool calibrating)
    : m_dialog(dialog)
{
    if (m_dialog.m_held)
        return;
    m_dialog.Shut();
    m_dialog.m_held = true;
    wxBeginBusyCursor();
    if (calibrating)
        m_dialog.ShowCalibrationInProgress();
}

VeskPhaseCalibratorMainDlg::WorkHold::~WorkHold()
{
    if (m_dialog.m_held)
        m_dialog.GiveBack(false);
}

void VeskPhaseCalibratorMainDlg::Shut()
{
    Enable(false);
    m_shut = true;
}

void VeskPhaseCalibratorMainDlg::GiveBack(bool refreshStatus)
{
    if (m_held)
    {
        m_held = false;
        wxEndBusyCursor();
    }
    m_shut = false;
    Enable(true);
    // Without a refresh the status shows again the record on show before the work (the store is not
    // reloaded): "in progress" must not stay.
    if (refreshStatus)
        UpdateStatus();
    else
        UpdateCalibrationStatus();
    Raise();
    SetFocus();
    Update();
}

bool VeskPhaseCalibratorMainDlg::Enable(bool enable)
{
    if (enable && m_shut)
        return false;
    return VeskPhaseCalibratorMainDlgBase::Enable(enable);
}

WXLRESULT VeskPhaseCalibratorMainDlg::MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam)
{
    switch (message)
    {
    case WM_ENABLE:
        // A box or file dialog of the system enables its owner as it closes, whatever state it found:
        // undone at once, before anything can reach the dialog.
        if (wParam && m_shut)
        {
            EnableWindow(static_cast<HWND>(GetHWND()), FALSE);
            return 0;
        }
        break;
    case WM_SETCURSOR:
    {
        // The pointer over a disabled window: a button pressed there is the operator looking for the
        // dialog's box.
        const UINT mouse = HIWORD(lParam);
        if (static_cast<short>(LOWORD(lParam)) == HTERROR &&
            (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN))
            BringOwnedWindowForward();
        break;
    }
    }
    return VeskPhaseCalibratorMainDlgBase::MSWWindowProc(message, wParam, lParam);
}

namespace
{
bool IsEnabledWindow(HWND window)
{
    return IsWindowEnabled(window) != FALSE;
}
}  // namespace

void VeskPhaseCalibratorMainDlg::BringOwnedWindowForward()
{
    const HWND self = static_cast<HWND>(GetHWND());
    HWND owned = GetLastActivePopup(self);
    if (owned == self || !owned || !IsWindowVisible(owned) || !IsWindowEnabled(owned))
        owned = FindOwnedWindow(self, &IsEnabledWindow);
    if (!owned)
        return;
    // Both: under Wine the foreground window is not always raised above another program's.
    SetForegroundWindow(owned);
    SetWindowPos(owned, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void VeskPhaseCalibratorMainDlg::ActivationKeeper::Exit(wxDialog*)
{
    if (m_dialog.m_shut)
        m_dialog.TakeBackActivation();
}

void VeskPhaseCalibratorMainDlg::TakeBackActivation()
{
    DWORD process = 0;
    const HWND foreground = GetForegroundWindow();
    if (foreground)
        GetWindowThreadProcessId(foreground, &process);
    if (!foreground || process != GetCurrentProcessId())
        SetForegroundWindow(static_cast<HWND>(GetHWND()));
}
