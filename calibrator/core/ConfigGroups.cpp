/*
 * Reads and tidies the calibration data store held in a wxConfigBase. StoreAccess covers one store
 * operation: for its lifetime environment-variable expansion is off and logged errors are
 * silenced, and the functions work on the config's current path. Subgroups and IndexedEntries walk
 * the current group with the wxWidgets cookie enumeration. ReadNumber tries the stored forms of a
 * long in turn, and RemoveUnnamedGroups uses both to delete the nameless controller groups of a
 * camera group.
 */
#include "calibrator/core/ConfigGroups.h"

#include <wx/config.h>

#include <climits>
#include <cstdint>

const wxString ConfigGroups::Root = wxS("/VeskPhaseCalibrator/CalibrationData");

// The expansion setting is saved before it is turned off, so the destructor puts back what the
// caller had.
ConfigGroups::StoreAccess::StoreAccess(wxConfigBase* config)
    : m_config(config), m_expanding(config->IsExpandingEnvVars())
{
    config->SetExpandEnvVars(false);
}

ConfigGroups::StoreAccess::~StoreAccess()
{
    m_config->SetExpandEnvVars(m_expanding);
}

std::vector<wxString> ConfigGroups::Subgroups(wxConfigBase* config)
{
    std::vector<wxString> names;
    wxString name;
    long cookie = 0;
    for (bool more = config->GetFirstGroup(name, cookie); more; more = config->GetNextGroup(name, cookie))
        names.push_back(name);
    return names;
}

void ConfigGroups::RemoveUnnamedGroups(wxConfigBase* config)
{
    long version = 0;
    // An absent or unreadable version, or an older one, leaves every group in place.
    if (ReadNumber(config, wxS("StorageVersion"), version) != Number::Read || version < CurrentStorageVersion)
        return;
    // Subgroups collects all names before the first deletion.
    for (const wxString& group : Subgroups(config))
        if (!config->HasEntry(group + wxS("/ControllerName")))
            config->DeleteGroup(group);
}

namespace
{
// The decimal text of an index below count, as "%ld" writes it: no sign, no leading zero.
bool ParseIndex(const wxString& digits, long count, long& index)
{
    // A leading zero is refused because a read by name would not find "07" as index 7; a lone "0"
    // passes.
    if (digits.empty() || digits.length() > 10 || (digits.length() > 1 && digits[0] == wxS('0')))
        return false;
    unsigned long value = 0;
    for (wxUniChar ch : digits)
    {
        if (ch < wxS('0') || ch > wxS('9'))
            return false;
        value = value * 10 + (ch.GetValue() - '0');
        // Checked after each digit, so value stays below count and cannot wrap: with count 59,
        // "123" passes 1 and 12 but stops at 123.
        if (value >= static_cast<unsigned long>(count))
            return false;
    }
    index = long(value);
    return true;
}
} // namespace

std::vector<ConfigGroups::IndexedEntry> ConfigGroups::IndexedEntries(wxConfigBase* config,
                                                                     const std::vector<wxString>& prefixes, long count)
{
    std::vector<IndexedEntry> found;
    // Nothing can match then, and ParseIndex needs a positive count.
    if (count <= 0)
        return found;
    wxString name;
    long cookie = 0;
    for (bool more = config->GetFirstEntry(name, cookie); more; more = config->GetNextEntry(name, cookie))
    {
        for (size_t p = 0; p < prefixes.size(); ++p)
        {
            const size_t length = prefixes[p].length();
            long index = 0;
            // The prefix matches whatever its case and must be followed by at least one character.
            // The first matching prefix wins, so each entry is listed once. An empty prefix tries
            // every entry name as an index.
            if (name.length() > length && name.Left(length).IsSameAs(prefixes[p], false) &&
                ParseIndex(name.Mid(length), count, index))
            {
                found.push_back(IndexedEntry{name, p, index});
                break;
            }
        }
    }
    return found;
}

ConfigGroups::Number ConfigGroups::ReadNumber(wxConfigBase* config, const wxString& name, long& value)
{
    // Checked first, so a missing entry is told apart from one that holds none of the forms.
    if (!config->HasEntry(name))
        return Number::Absent;
    long number = 0;
    // Each Read that fails falls through to the next form: integer, text, 64-bit integer, then
    // binary.
    if (config->Read(name, &number, 0L))
    {
        value = number;
        return Number::Read;
    }
    wxString text;
    if (config->Read(name, &text))
    {
        // Surrounding white space is dropped; ToLong fails on any other stray character and on a
        // value outside long's range.
        text.Trim(true).Trim(false);
        if (!text.ToLong(&number))
            return Number::Unreadable;
        value = number;
        return Number::Read;
    }
    wxLongLong_t wide = 0;
    if (config->Read(name, &wide, static_cast<wxLongLong_t>(0)) && wide >= LONG_MIN && wide <= LONG_MAX)
    {
        value = long(wide);
        return Number::Read;
    }
    // A number that a registry editor or an older writer stored as REG_BINARY: an integer of one to eight
    // bytes, low first (four are the DWORD they hold, eight a QWORD).
    wxMemoryBuffer bytes;
    const size_t length = config->Read(name, &bytes) ? bytes.GetDataLen() : 0;
    if (length >= 1 && length <= 8)
    {
        const unsigned char* b = static_cast<const unsigned char*>(bytes.GetData());
        uint64_t raw = 0;
        // The bytes are read from the last down, so b[0] ends lowest: 34 12 gives 0x1234.
        for (size_t i = length; i-- > 0;)
            raw = raw << 8 | b[i];
        const unsigned bits = unsigned(length * 8);
        // Sign-extends from the top bit of the bytes read: one byte FF gives raw 0xFF with bit 7
        // set, so the upper bits are filled and number is -1. Eight bytes need no extension.
        const int64_t number = bits < 64 && (raw >> (bits - 1)) != 0 ? int64_t(raw | ~uint64_t(0) << bits)
                                                                     : int64_t(raw);
        // A value outside long's range stays unreadable, and value is left alone.
        if (number >= LONG_MIN && number <= LONG_MAX)
        {
            value = long(number);
            return Number::Read;
        }
    }
    return Number::Unreadable;
}
