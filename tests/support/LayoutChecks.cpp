/*
 * Checks a laid-out window by what its controls actually draw, and switches the language that
 * dialogs are built in. ExpectTextsShowInFull walks the window tree depth first. At each level it
 * checks that the shown, non-top-level children stay inside the parent's client area and apart
 * from each other. It then checks each label control with DrawsWholeText and each report list's
 * columns against the ink width of their header texts. ExpectChoiceShowsSelection briefly widens a
 * choice and captures its drawing. UseRussianTexts replaces the process-wide wxTranslations, so it
 * must run before the dialogs are built.
 */
#include "tests/support/LayoutChecks.h"

#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>
#include <wx/msw/winundef.h>

#include "tests/support/ControlDrawing.h"
#include "tests/support/WxTestSupport.h"

namespace
{
void ExpectColumnsShowHeaders(wxListCtrl* list)
{
    // Only report view has a header control, so lists in other views pass without checks.
    if (!list->InReportView())
        return;
    const HWND header = ListView_GetHeader(HWND(list->GetHWND()));
    ASSERT_TRUE(header != nullptr);
    const HFONT font = HFONT(SendMessageW(header, WM_GETFONT, 0, 0));
    // The header's bitmap margin is taken as the padding on each side of a header's text.
    const int margin = int(SendMessageW(header, HDM_GETBITMAPMARGIN, 0, 0));
    int total = 0;
    for (int column = 0; column < list->GetColumnCount(); ++column)
    {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(column, item);
        // For example, header ink 50 pixels wide with a margin of 3 needs a column of at least 56.
        const int needed = DrawnTextInk(font, item.GetText().ToStdWstring()).Width() + 2 * margin;
        EXPECT_GE(list->GetColumnWidth(column), needed) << "column header " << item.GetText();
        total += list->GetColumnWidth(column);
    }
    // For example, columns of 120 and 80 pixels fail in a list whose client area is 190 pixels
    // wide.
    EXPECT_LE(total, list->GetClientSize().x) << "the columns of the list do not fit in it";
}

wxString Describe(wxWindow* control)
{
    const wxString label = control->GetLabel();
    // Gives, for example, the class name followed by the label in quotes, or the class name alone
    // when the label is empty.
    return wxString(control->GetClassInfo()->GetClassName()) + (label.empty() ? wxString() : wxT(" \"") + label + wxT("\""));
}

void ExpectSiblingsApart(wxWindow* parent)
{
    // Hidden children may overlap freely. Top-level windows are left out because they are in the
    // children list but are not placed in the parent's client area.
    std::vector<wxWindow*> shown;
    for (wxWindow* child : parent->GetChildren())
        if (child->IsShown() && !child->IsTopLevel())
            shown.push_back(child);
    const wxRect client(wxPoint(0, 0), parent->GetClientSize());
    for (size_t i = 0; i < shown.size(); ++i)
    {
        const wxRect rect = shown[i]->GetRect();
        EXPECT_TRUE(client.Contains(rect)) << Describe(shown[i]) << " lies outside " << Describe(parent);
        // Starting j after i compares each pair once: n children give n(n-1)/2 overlap checks.
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(rect.Intersects(shown[j]->GetRect()))
                << Describe(shown[i]) << " overlaps " << Describe(shown[j]);
    }
}
}  // namespace

void ExpectTextsShowInFull(wxWindow* window)
{
    // Siblings are checked at every level before descending, so the recursion below covers every
    // parent in the tree.
    ExpectSiblingsApart(window);
    for (wxWindow* child : window->GetChildren())
    {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        if (wxDynamicCast(child, wxStaticText) || wxDynamicCast(child, wxCheckBox) ||
            wxDynamicCast(child, wxRadioButton))
        {
            EXPECT_TRUE(DrawsWholeText(HWND(child->GetHWND()))) << Describe(child) << " is cut off";
        }
        if (wxListCtrl* list = wxDynamicCast(child, wxListCtrl))
            ExpectColumnsShowHeaders(list);
        // Recurses into every shown child, not only containers; a child without children returns
        // at once.
        ExpectTextsShowInFull(child);
    }
}

void ExpectChoiceShowsSelection(wxChoice* choice)
{
    // Widened, the text field grows with the choice: the part it gains must stay empty.
    COMBOBOXINFO narrow = {};
    narrow.cbSize = sizeof(COMBOBOXINFO);
    // A failed assertion returns before any resizing, so the choice keeps its size.
    ASSERT_TRUE(GetComboBoxInfo(HWND(choice->GetHWND()), &narrow));
    const wxSize size = choice->GetSize();
    // The widening grows with the height, for example 8 * 23 + 40 = 224 pixels for a choice 23
    // pixels high.
    const int extra = 8 * size.y + 40;
    choice->SetSize(size.x + extra, size.y);
    COMBOBOXINFO wide = {};
    wide.cbSize = sizeof(COMBOBOXINFO);
    GetComboBoxInfo(HWND(choice->GetHWND()), &wide);
    // The drawing is captured while the choice is wide. The size is restored before the
    // expectation, so the choice is back to its own size even when the check fails.
    const ControlDrawing drawing(HWND(choice->GetHWND()));
    choice->SetSize(size);
    // If the selection was cut at the narrow width, the widened text field draws the rest past the
    // old right edge. That ink is looked for in the columns from the narrow right edge to the wide
    // one, with 2 pixels left out at the top and bottom.
    EXPECT_FALSE(drawing.InkBetween(narrow.rcItem.right, wide.rcItem.right - 1, wide.rcItem.top + 2,
                                    wide.rcItem.bottom - 2, wide.rcItem.right - 1))
        << "the choice cuts \"" << choice->GetStringSelection() << "\"";
}

void UseRussianTexts(bool russian)
{
    if (!russian)
    {
        // With no translations set, the texts show as written in the source.
        wxTranslations::Set(nullptr);
        return;
    }
    // The catalog is looked up beside the executable of the test program.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
    wxTranslations* translations = new wxTranslations;
    translations->SetLanguage(wxLANGUAGE_RUSSIAN);
    translations->AddCatalog(wxT("VeskPhaseCalibrator"));
    // wxTranslations::Set takes ownership of the new object and deletes the one it replaces.
    wxTranslations::Set(translations);
}
