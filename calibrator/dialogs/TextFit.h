#pragma once
// Controls sized to their texts as the platform draws them. The font metrics are not always the whole
// story: Wine draws many texts a few pixels wider than their extent says, which cut the last letter
// off a label that was exactly as wide as its extent.
#include <climits>

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

// Width in pixels of text drawn with window's font: its extent, widened to the last pixel that the
// drawing really covers. Lines are separated by '\n'; the widest counts. A line whose extent reaches
// atMost is not drawn: the answer is then atMost.
int DrawnTextWidth(wxWindow* window, const wxString& text, int atMost = INT_MAX);

// A static text whose best size holds its drawn text, also after SetLabel.
class FittedLabel : public wxStaticText
{
public:
    FittedLabel(wxWindow* parent, wxWindowID id, const wxString& label);

protected:
    wxSize DoGetBestClientSize() const override;
};

// A choice of names that can be of any length. It is as wide as its widest name, but never wider than
// maxChars average characters, so a long name cannot push its dialog off the screen. The list drops
// down as wide as the names (up to the screen's width) and the selected name is the tool tip, so a
// name cut in the closed choice stays readable.
class NameChoice : public wxChoice
{
public:
    NameChoice(wxWindow* parent, wxWindowID id, int maxChars = 40);

    void SetSelection(int n) override;

protected:
    wxSize DoGetBestSize() const override;
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                      wxClientDataType type) override;
    void DoClear() override;
    void DoDeleteOneItem(unsigned int n) override;

    // The operator's choice: the tool tip follows it before any handler of the event runs.
    bool TryBefore(wxEvent& event) override;

private:
    // The tool tip follows the selection; the dropped list follows the names.
    void ShowSelectionAsToolTip();
    void WidenDroppedList();

    int m_maxChars;
};

// Sets every column of a report list to the wider of its items and its header text with the header's
// own margins, so that neither an item nor a header is cut.
void FitColumnsToTexts(wxListCtrl* list);
