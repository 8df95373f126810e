#pragma once
// Layout of the calibration info dialog: phase sign, the table of relative phase shifts, last usable
// voltage index, capturing time, "Ok" and "Save as...".
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

class CalibrationInfoDlgBase : public wxDialog
{
public:
    enum
    {
        ID_DIALOG = 1000,
        ID_PHASE_SIGN = 1001,
        ID_PHASE_SHIFT_LIST = 1002,
        ID_LAST_VOLTAGE_INDEX = 1003,
        ID_CAPTURING_TIME = 1004,
        ID_SAVE_AS = 1005
    };

    CalibrationInfoDlgBase(wxWindow* parent, wxWindowID id = ID_DIALOG, const wxString& title = wxEmptyString,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX,
                           const wxString& name = wxDialogNameStr);
    ~CalibrationInfoDlgBase() override;

protected:
    virtual void OnListChar(wxKeyEvent& event) { event.Skip(); }
    virtual void OnSaveAs(wxCommandEvent& event) { event.Skip(); }

    wxTextCtrl* m_phaseSignText = nullptr;
    wxStaticText* m_relativePhaseShiftLabel = nullptr;
    wxListCtrl* m_phaseShiftList = nullptr;
    wxTextCtrl* m_lastVoltageIndexText = nullptr;
    wxTextCtrl* m_capturingTimeText = nullptr;
};
