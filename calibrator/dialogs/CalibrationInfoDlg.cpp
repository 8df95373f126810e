#include "calibrator/dialogs/CalibrationInfoDlg.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/core/CalibrationInfoFile.h"
#include "calibrator/core/UnwritableFileMessage.h"
#include "calibrator/dialogs/TextFit.h"
#include "calibrator/dialogs/MessageBoxOver.h"

namespace
{
wxString VoltageText(const CalibrationRow& reference, const CalibrationRow& row)
{
    return wxString::Format(wxT("%3i->%3i"), reference.DACValue, row.DACValue);
}

wxString PhaseText(const CalibrationRow& row)
{
    return wxString::Format(wxT("%2.10f"), double(row.PhaseValue));
}
}  // namespace

CalibrationInfoDlg::CalibrationInfoDlg(wxWindow* parent)
    : CalibrationInfoDlgBase(parent, ID_DIALOG, _("Calibration info"), wxDefaultPosition, wxSize(265, 350),
                             wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, wxT("Calibration_info"))
{
    const OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    const std::vector<CalibrationRow>& table = store->CalibrationTable;

    m_phaseSignText->SetValue(store->PhaseSign ? wxT("+") : wxT("-"));
    m_phaseShiftList->InsertColumn(0, _("Voltage"), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
    m_phaseShiftList->InsertColumn(1, _("Phase shift"), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
    // Row 0 is the reference of every phase and gets no item.
    for (size_t k = 1; k < table.size(); ++k)
    {
        const long item = m_phaseShiftList->InsertItem(long(k - 1), VoltageText(table[0], table[k]));
        m_phaseShiftList->SetItem(item, 1, PhaseText(table[k]));
    }
    // As wide as the items, and never narrower than the headers (a longer translation of a header
    // would otherwise end in an ellipsis).
    FitColumnsToTexts(m_phaseShiftList);

    m_lastVoltageIndexText->SetValue(wxString::Format(wxT("%i"), store->LastVoltageIndex));
    m_capturingTimeText->SetValue(wxString::Format(wxT("%i"), store->CapturingTime));

    // Without a Cancel button the close box would stand for "Ok"; it ends the dialog as Cancel.
    SetEscapeId(wxID_CANCEL);
    Fit();
}

wxString CalibrationInfoDlg::BuildClipboardText()
{
    const std::vector<CalibrationRow>& table = OCalibrationDataStorage::GetInstance()->CalibrationTable;
    wxString text;
    for (size_t k = 1; k < table.size(); ++k)
        text << VoltageText(table[0], table[k]) << wxT('\t') << PhaseText(table[k]) << wxT('\n');
    return text;
}

void CalibrationInfoDlg::OnListChar(wxKeyEvent& event)
{
    // Every other character is swallowed: the table has no incremental search.
    if (!event.ControlDown() || event.GetKeyCode() != 3)  // 3: the character of Ctrl+C
        return;

    const wxString text = BuildClipboardText();
    wxClipboard clipboard;
    if (clipboard.Open())
    {
        clipboard.Clear();
        clipboard.SetData(new wxTextDataObject(text));
        clipboard.Flush();  // keeps the text after the program ends
        clipboard.Close();
    }
}

void CalibrationInfoDlg::OnSaveAs(wxCommandEvent& event)
{
    const wxString path = wxFileSelector(_("Choose file to store the calibration info"), wxEmptyString,
                                         wxT("calibration_info"), wxT("dat"), _("Data files (*.dat)|*.dat"),
                                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT, this);
    if (path.empty())
        return;
    if (!SaveCalibrationInfoFile(path.ToStdWstring(), *OCalibrationDataStorage::GetInstance()))
        MessageBoxOver(*this, UnwritableFileMessage(path), _("Error"), wxOK | wxICON_ERROR);
}
