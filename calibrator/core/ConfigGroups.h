#pragma once

#include <wx/string.h>

#include <vector>

class wxConfigBase;

// Configuration helpers of the calibration data store.
namespace ConfigGroups
{
// "/VeskPhaseCalibrator/CalibrationData" and its members' paths.
extern const wxString Root;

// Names of the subgroups of the current path. Collected before any group is visited or changed, so that
// path changes, renames and deletions cannot disturb the enumeration.
std::vector<wxString> Subgroups(wxConfigBase* config);

// Number of rows to read for a stored count: the count itself, unless it exceeds the entries the
// current group holds (never so for a group this program wrote), then only up to the largest row index
// that some entry prefix + index names. Keeps a damaged count from exhausting memory and time.
long RowsToRead(wxConfigBase* config, long count, const std::vector<wxString>& prefixes);
} // namespace ConfigGroups
