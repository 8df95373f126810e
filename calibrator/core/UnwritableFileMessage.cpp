/*
 * Builds the translated message naming a file that cannot be written.
 */
#include "calibrator/core/UnwritableFileMessage.h"

#include <wx/intl.h>

wxString UnwritableFileMessage(const wxString& path)
{
    return wxString::Format(_("The file \"%s\" can't be written."), path);
}
