/*
 * Declares an abstract wxDialog base for the data-processing dialog: fixed control ids, one pure
 * virtual handler per control event, and protected pointers to the controls for a derived class to
 * read and change. Every handler is pure virtual, so only a subclass that defines all ten can be
 * created. The control pointers default to null, so code that uses them must run after they have
 * been assigned.
 */
#pragma once
// Layout of the data-processing dialog: drawing and computation check boxes with colour swatches,
// "Save as...", "Ok"/"Cancel" on the left, the graph panel on the right.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/panel.h>

class CalibrationDataProcessorDlgBase : public wxDialog
{
public:
    // One fixed id per control, from 1000 upward. ID_DIALOG also serves as the constructor's
    // default window id.
    enum
    {
        ID_DIALOG = 1000,
        ID_INITIAL_DATA = 1001,
        ID_AVERAGE_GRAPH = 1002,
        ID_MIN_GRAPH = 1003,
        ID_MAX_GRAPH = 1004,
        ID_RMS = 1005,
        ID_CLEAN_DATA = 1006,
        ID_CLEAN_WHOLE_SERIES = 1007,
        ID_HIDE_UNUSED = 1008,
        ID_SAVE_AS = 1009,
        ID_GRAPH_PANEL = 1010
    };

    // The default style gives a resizable, maximisable dialog with a caption, a system menu and a
    // close box, but no minimise box.
    CalibrationDataProcessorDlgBase(wxWindow* parent, wxWindowID id = ID_DIALOG, const wxString& title = wxEmptyString,
                                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                    long style = wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxMAXIMIZE_BOX |
                                                 wxRESIZE_BORDER,
                                    const wxString& name = wxDialogNameStr);
    ~CalibrationDataProcessorDlgBase() override;

protected:
    // Each handler takes the command event of one check box or button.
    virtual void OnInitialDataChecked(wxCommandEvent& event) = 0;
    virtual void OnAverageGraphChecked(wxCommandEvent& event) = 0;
    virtual void OnMinGraphChecked(wxCommandEvent& event) = 0;
    virtual void OnMaxGraphChecked(wxCommandEvent& event) = 0;
    virtual void OnRMSChecked(wxCommandEvent& event) = 0;
    virtual void OnCleanDataChecked(wxCommandEvent& event) = 0;
    virtual void OnCleanWholeWrongSeriesChecked(wxCommandEvent& event) = 0;
    virtual void OnHideUnusedChecked(wxCommandEvent& event) = 0;
    virtual void OnSaveAs(wxCommandEvent& event) = 0;
    // This handler takes a paint event, unlike the others, and is tied to the graph panel's id.
    virtual void OnGraphPaint(wxPaintEvent& event) = 0;

    // Each swatch panel is paired with the check box declared just before it. Clean, whole-series
    // and hide-unused have no swatch.
    wxCheckBox* m_initialDataCheck = nullptr;
    wxPanel* m_initialDataSwatch = nullptr;
    wxCheckBox* m_averageCheck = nullptr;
    wxPanel* m_averageSwatch = nullptr;
    wxCheckBox* m_minCheck = nullptr;
    wxPanel* m_minSwatch = nullptr;
    wxCheckBox* m_maxCheck = nullptr;
    wxPanel* m_maxSwatch = nullptr;
    wxCheckBox* m_rmsCheck = nullptr;
    wxPanel* m_rmsSwatch = nullptr;
    wxCheckBox* m_cleanDataCheck = nullptr;
    wxCheckBox* m_cleanWholeSeriesCheck = nullptr;
    wxCheckBox* m_hideUnusedCheck = nullptr;
    wxButton* m_saveAsButton = nullptr;
    wxPanel* m_graphPanel = nullptr;
};
