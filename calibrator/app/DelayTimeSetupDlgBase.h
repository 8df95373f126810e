/*
 * Base class of the run's setup dialog. Its controls are public pointers, so the caller reads the
 * chosen values straight from them once ShowModal returns wxID_OK. Its event handlers are virtual
 * hooks for a derived dialog to override. Each default handler calls Skip, so an event that is not
 * overridden goes on to wxWidgets' own handling.
 */
#pragma once
// Layout of the setup dialog of a calibration run ("Initialization"): additional frames, delay time,
// phase sign, "Show camera...", cycles, saving of images and log, loading from a file.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

class DelayTimeSetupDlgBase : public wxDialog
{
public:
    enum
    {
        ID_SETTINGS_PANEL = 1000,
        ID_DELAY_TIME = 1001,
        ID_DELAY_SPIN = 1002,
        ID_PHASE_SIGN = 1003,
        ID_SHOW_CAMERA = 1004,
        ID_SAVE_IMAGES = 1005
    };

    DelayTimeSetupDlgBase(wxWindow* parent, const wxString& title, const wxSize& size);
    ~DelayTimeSetupDlgBase() override;

    // Each pointer starts null and stays so until the constructor builds its control; reading one
    // before then dereferences null.
    wxPanel* m_settingsPanel = nullptr;
    wxSpinCtrl* m_additionalFramesSpin = nullptr;
    wxTextCtrl* m_delayTimeText = nullptr;
    wxSpinButton* m_delaySpinButton = nullptr;
    wxChoice* m_phaseSignChoice = nullptr;
    wxButton* m_showCameraButton = nullptr;
    wxSpinCtrl* m_cyclesSpin = nullptr;
    wxCheckBox* m_saveImagesCheck = nullptr;
    wxCheckBox* m_saveLogCheck = nullptr;
    wxTextCtrl* m_logFileText = nullptr;
    wxButton* m_chooseLogFileButton = nullptr;
    wxCheckBox* m_loadFromFileCheck = nullptr;
    wxButton* m_cancelButton = nullptr;

protected:
    virtual void OnDelayStepDown(wxSpinEvent& event) { event.Skip(); }
    virtual void OnDelayStepUp(wxSpinEvent& event) { event.Skip(); }
    virtual void OnShowCamera(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSaveLogChecked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnChooseLogFile(wxCommandEvent& event) { event.Skip(); }
    // A click and a double click on the load-from-file box arrive as mouse events, besides its
    // checked event; the skipping default keeps the box's own toggling.
    virtual void OnLoadFromFileDoubleClick(wxMouseEvent& event) { event.Skip(); }
    virtual void OnLoadFromFileClick(wxMouseEvent& event) { event.Skip(); }
    virtual void OnLoadFromFileChecked(wxCommandEvent& event) { event.Skip(); }
};
