#pragma once

#include <wx/log.h>
#include <wx/string.h>

#include <vector>

class wxConfigBase;

// Configuration helpers of the calibration data store.
namespace ConfigGroups
{
// "/VeskPhaseCalibrator/CalibrationData" and its members' paths.
extern const wxString Root;

// "StorageVersion" of a camera group of the current layout.
const long CurrentStorageVersion = 5;

// Largest count a stored table or controllers list may claim: every code of a 16-bit DAC, far beyond the
// 59 rows of a capture. A larger count marks the record as damaged, and it loads as empty.
const long MaxStoredCount = 65536;

// Held by every store operation on config: stored text reads back exactly as written (no environment
// variables expanded in names), and a value of the wrong registry type reads as absent without
// wxRegConfig's error about it, which the GUI would show as a message box.
class StoreAccess
{
public:
    explicit StoreAccess(wxConfigBase* config);
    ~StoreAccess();
    StoreAccess(const StoreAccess&) = delete;
    StoreAccess& operator=(const StoreAccess&) = delete;

private:
    wxLogNull m_quiet;
    wxConfigBase* m_config;
    bool m_expanding;
};

// Names of the subgroups of the current path. Collected before any group is visited or changed, so that
// path changes, renames and deletions cannot disturb the enumeration.
std::vector<wxString> Subgroups(wxConfigBase* config);

// An entry of the current group named by one of the prefixes followed by a row index in decimal.
struct IndexedEntry
{
    wxString name;
    size_t prefix;   // position in the prefixes given
    long index;
};

// The entries prefix + index with index below count that the current group holds, found by walking its
// entries: a record costs the entries it has, not the count it claims. Matches names the way a read by
// name does (case aside, "DACValue7" only, not "DACValue07").
std::vector<IndexedEntry> IndexedEntries(wxConfigBase* config, const std::vector<wxString>& prefixes, long count);

// Takes away the controller groups of the camera group at the current path that no reader finds, having
// no "ControllerName": the record a save replaced, one a rename removed, or the unfinished group of a save
// that was cut off. Only with the store's lock held, when no other copy is writing such a group, and only
// in a camera group of the current layout (an older one keeps its table in a subgroup of its own).
void RemoveUnnamedGroups(wxConfigBase* config);

enum class Number
{
    Absent,
    Read,
    Unreadable
};

// A long entry as older layouts may hold it: a DWORD, decimal text, a QWORD within the range of long, or
// a REG_BINARY of one to eight bytes (their signed integer, low byte first) within that range.
// Unreadable: the entry exists but holds none of these; value is left alone then.
Number ReadNumber(wxConfigBase* config, const wxString& name, long& value);
} // namespace ConfigGroups
