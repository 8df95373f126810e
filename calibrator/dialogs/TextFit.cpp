#include "calibrator/dialogs/TextFit.h"

#include <windows.h>
#include <commctrl.h>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>
#include <wx/msw/winundef.h>

namespace
{
// Right end of what drawing line in font covers, found by drawing it on a bitmap like the screen's
// (where the control itself draws) with room to spare on the right.
int DrawnLineWidth(wxDC& screen, const wxFont& font, const wxString& line, int atMost)
{
    const wxSize extent = screen.GetTextExtent(line);
    if (extent.x >= atMost)
        return atMost;
    if (extent.x <= 0 || extent.y <= 0)
        return 0;
    const int width = extent.x + extent.x / 2 + extent.y;
    wxBitmap bitmap(width, extent.y, screen);
    if (!bitmap.IsOk())
        return extent.x;
    {
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        memory.SetFont(font);
        memory.SetTextForeground(*wxBLACK);
        memory.DrawText(line, 0, 0);
    }
    const wxImage image = bitmap.ConvertToImage();
    const unsigned char* pixels = image.GetData();
    for (int x = width - 1; x >= extent.x; --x)
        for (int y = 0; y < extent.y; ++y)
        {
            const unsigned char* pixel = pixels + 3 * (size_t(y) * width + x);
            if (pixel[0] != 255 || pixel[1] != 255 || pixel[2] != 255)
                return wxMin(x + 1, atMost);
        }
    return extent.x;
}
}  // namespace

int DrawnTextWidth(wxWindow* window, const wxString& text, int atMost)
{
    wxClientDC screen(window);
    const wxFont font = window->GetFont();
    screen.SetFont(font);
    int widest = 0;
    for (const wxString& line : wxSplit(text, wxT('\n'), wxT('\0')))
        widest = wxMax(widest, DrawnLineWidth(screen, font, line, atMost));
    return widest;
}

FittedLabel::FittedLabel(wxWindow* parent, wxWindowID id, const wxString& label)
    : wxStaticText(parent, id, label)
{
    // The base class took its size before this class's best size could answer.
    InvalidateBestSize();
    SetInitialSize();
}

wxSize FittedLabel::DoGetBestClientSize() const
{
    wxSize size = wxStaticText::DoGetBestClientSize();
    size.x = wxMax(size.x, DrawnTextWidth(const_cast<FittedLabel*>(this), GetLabelText()));
    return size;
}

NameChoice::NameChoice(wxWindow* parent, wxWindowID id, int maxChars)
    : wxChoice(parent, id), m_maxChars(maxChars)
{
    InvalidateBestSize();
    SetInitialSize();
}

wxSize NameChoice::DoGetBestSize() const
{
    NameChoice* self = const_cast<NameChoice*>(this);
    const int limit = m_maxChars * GetCharWidth();
    // Room for a few characters when empty, as a plain choice leaves.
    int widest = 5 * GetCharWidth();
    for (unsigned int i = 0; i < GetCount() && widest < limit; ++i)
        widest = wxMax(widest, DrawnTextWidth(self, GetString(i), limit));
    return GetSizeFromTextSize(wxMin(widest, limit));
}

void NameChoice::SetSelection(int n)
{
    wxChoice::SetSelection(n);
    ShowSelectionAsToolTip();
}

int NameChoice::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                              wxClientDataType type)
{
    const int result = wxChoice::DoInsertItems(items, pos, clientData, type);
    WidenDroppedList();
    return result;
}

void NameChoice::DoClear()
{
    wxChoice::DoClear();
    WidenDroppedList();
    ShowSelectionAsToolTip();
}

void NameChoice::DoDeleteOneItem(unsigned int n)
{
    wxChoice::DoDeleteOneItem(n);
    WidenDroppedList();
    ShowSelectionAsToolTip();
}

bool NameChoice::TryBefore(wxEvent& event)
{
    // Not a handler of the event: a handler bound later (a dialog's) is called before one bound here and
    // need not pass the event on.
    if (event.GetEventType() == wxEVT_CHOICE && event.GetEventObject() == this)
        ShowSelectionAsToolTip();
    return wxChoice::TryBefore(event);
}

void NameChoice::ShowSelectionAsToolTip()
{
    const wxString name = GetStringSelection();
    if (name.empty())
        UnsetToolTip();
    else
        SetToolTip(name);
}

void NameChoice::WidenDroppedList()
{
    // The list's own margins and its scroll bar beside the names.
    const int margins = 2 * GetCharWidth() + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    const int display = wxDisplay(this).GetClientArea().width;
    int widest = 0;
    for (unsigned int i = 0; i < GetCount(); ++i)
        widest = wxMax(widest, DrawnTextWidth(this, GetString(i), display));
    ::SendMessage(HWND(GetHWND()), CB_SETDROPPEDWIDTH, WPARAM(wxMin(widest + margins, display)), 0);
}

void FitColumnsToTexts(wxListCtrl* list)
{
    const HWND header = ListView_GetHeader(HWND(list->GetHWND()));
    // The space that the header leaves on either side of its text.
    const int margin = header ? int(::SendMessage(header, HDM_GETBITMAPMARGIN, 0, 0)) : 0;
    for (int column = 0; column < list->GetColumnCount(); ++column)
    {
        list->SetColumnWidth(column, wxLIST_AUTOSIZE);
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(column, item);
        const int headerWidth = DrawnTextWidth(list, item.GetText()) + 2 * wxMax(margin, list->GetCharWidth());
        if (list->GetColumnWidth(column) < headerWidth)
            list->SetColumnWidth(column, headerWidth);
    }
}
