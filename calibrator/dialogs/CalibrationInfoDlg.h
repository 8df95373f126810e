#pragma once
// Shows the store's calibration record; Ctrl+C in the table copies it, "Save as..." writes the
// calibration info file.
#include "calibrator/dialogs/CalibrationInfoDlgBase.h"

class CalibrationInfoDlg : public CalibrationInfoDlgBase
{
public:
    explicit CalibrationInfoDlg(wxWindow* parent);

    // The table as copied to the clipboard: one "%3i->%3i\t%2.10f\n" line per row from row 1 on.
    static wxString BuildClipboardText();

protected:
    void OnListChar(wxKeyEvent& event) override;
    void OnSaveAs(wxCommandEvent& event) override;
};
