#pragma once
// What the operator is told of a file that cannot be written, by the run and by the dialogs alike.
#include <wx/string.h>

// Translated; the path in quotes on the one line, which a message box shows whole.
wxString UnwritableFileMessage(const wxString& path);
