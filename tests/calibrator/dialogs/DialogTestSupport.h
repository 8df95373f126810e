#pragma once
// The dialog tests' own helpers, beside the shared ones that drive wxWidgets windows.
#include "tests/support/WxTestSupport.h"

// A fresh folder under the temporary directory for files that a test writes.
inline wxString TestTempDir(const wxString& name)
{
    return FreshTempDir(wxT("vesk-dialog-tests"), name);
}
