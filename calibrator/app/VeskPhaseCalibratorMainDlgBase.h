/*
 * Declares the main dialog's layout as a base class. The constructor creates the controls and
 * exposes them as public pointers, which the derived dialog fills, reads and enables. Fixed window
 * IDs name the controls, and six pure virtual handlers receive the events that the constructor
 * binds.
 */
#pragma once
// Layout of the main dialog: camera and controller choice, camera model, the two status lines,
// "Execute" and "Show results".
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

class VeskPhaseCalibratorMainDlgBase : public wxDialog
{
public:
    // Fixed window IDs for the dialog and its controls. ID_DIALOG is the dialog's default id, and
    // the others are given to the controls as they are created.
    enum
    {
        ID_DIALOG = 1000,
        ID_CAMERA_CHOICE = 1001,
        ID_CAMERA_MODEL = 1002,
        ID_CONTROLLER_CHOICE = 1003,
        ID_EDIT_CONTROLLERS = 1004,
        ID_EXECUTE = 1005,
        ID_SHOW_RESULTS = 1006
    };

    // The default style has a caption, a system menu, a close box and a minimize box but no resize
    // border, so the sizer-computed size stays as laid out.
    VeskPhaseCalibratorMainDlgBase(wxWindow* parent, wxWindowID id = ID_DIALOG, const wxString& title = wxEmptyString,
                                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                   long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX);
    ~VeskPhaseCalibratorMainDlgBase() override;

    // Null until the constructor creates each control. The dialog owns them as child windows, so
    // they must not be deleted separately.
    wxChoice* m_cameraChoice = nullptr;
    wxTextCtrl* m_cameraModelText = nullptr;
    wxChoice* m_controllerChoice = nullptr;
    wxButton* m_editControllersButton = nullptr;
    wxStaticText* m_cameraStatusText = nullptr;
    wxStaticText* m_calibrationStatusText = nullptr;
    wxButton* m_executeButton = nullptr;
    wxButton* m_showResultsButton = nullptr;

protected:
    virtual void OnClose(wxCloseEvent& event) = 0;
    virtual void OnCameraChoice(wxCommandEvent& event) = 0;
    virtual void OnControllerChoice(wxCommandEvent& event) = 0;
    virtual void OnEditControllers(wxCommandEvent& event) = 0;
    virtual void OnExecute(wxCommandEvent& event) = 0;
    virtual void OnShowResults(wxCommandEvent& event) = 0;
};
