#pragma once
// A message box that stands centred on the window it is told over, every time.
#include <wx/string.h>
#include <wx/window.h>

// wxMessageBox(text, caption, style, &owner), the box centred on owner when it shows (kept on owner's
// screen). wxWidgets shows a message box as a task dialog, and Wine places only the first task dialog of a
// process on its parent: every later one stands where its template puts it, at the parent's corner or the
// top of the screen, so the place cannot be left to them.
int MessageBoxOver(wxWindow& owner, const wxString& text, const wxString& caption, long style);
