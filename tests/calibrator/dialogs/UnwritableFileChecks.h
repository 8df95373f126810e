#pragma once
// What the "Save As..." of every dialog must do when its file cannot be written.
#include <wx/string.h>

class wxWindow;

// Clicks saveAs once for each way a write fails: a path in a missing folder, and the file fileName in
// folder failing at once, midway (after midwayBytes) and midway over an older file olderName. Each is
// named in a message of the run's wording, no shortened or temporary file is left, and the older file stays
// as it was.
// Returns the older file's path, for the save that follows once the fault is gone.
wxString ExpectUnwritableFilesReported(wxWindow* saveAs, const wxString& folder, const wxString& fileName,
                                       const wxString& olderName, long long midwayBytes);
