/*
 * Builds the global wxWidgets configuration that each store test runs against: either the current
 * user's registry under a test-only key, or an in-memory wxFileConfig. It also offers helpers to
 * inspect and seed that configuration. SetUp installs it with wxConfigBase::Set, and TearDown puts
 * the earlier global back before wiping the registry key. Entries, Groups and Dump enumerate
 * through one walker that saves and restores the current path. The Plant helpers bypass wxConfig
 * and write registry values of chosen types directly.
 */
#include "CalibrationStoreFixture.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/msw/regconf.h>
#include <wx/msw/registry.h>
#include <wx/sstream.h>

#include <algorithm>
#include <functional>

void CalibrationStoreTest::SetUp()
{
    if (GetParam() == ConfigKind::Registry)
    {
        // HKCU\Software\PelmontTest\VeskPackageTest: never the application's own key.
        m_config.reset(new wxRegConfig(wxS("VeskPackageTest"), wxS("PelmontTest")));
        // Wipes anything an earlier run left behind, then opens a new object on the now-empty key.
        m_config->DeleteAll();
        m_config.reset(new wxRegConfig(wxS("VeskPackageTest"), wxS("PelmontTest")));
    }
    else
    {
        // Built from an empty stream, the file configuration exists only in memory and starts with
        // no entries.
        wxStringInputStream empty(wxEmptyString);
        m_config.reset(new wxFileConfig(empty));
    }
    m_previous = wxConfigBase::Set(m_config.get());
}

void CalibrationStoreTest::TearDown()
{
    // The global is restored first, so it no longer points at m_config when that object is
    // destroyed below.
    wxConfigBase::Set(m_previous);
    if (GetParam() == ConfigKind::Registry)
        m_config->DeleteAll();
    m_config.reset();
}

namespace
{
using ConfigWalk = bool (wxConfigBase::*)(wxString&, long&) const;

// Names that first/next list directly under an absolute path, sorted.
std::vector<std::wstring> Names(wxConfigBase& config, const wxString& path, ConfigWalk first, ConfigWalk next)
{
    std::vector<std::wstring> names;
    if (path != wxS("/") && !config.HasGroup(path))
        return names;   // SetPath would create it in a file configuration
    const wxString old = config.GetPath();
    config.SetPath(path);
    wxString name;
    long cookie = 0;
    // The cookie carries the enumeration position from the first call to each following next call.
    for (bool more = (config.*first)(name, cookie); more; more = (config.*next)(name, cookie))
        names.push_back(name.ToStdWstring());
    // GetPath gives an empty string at the root, and that case is restored as "/".
    config.SetPath(old.empty() ? wxString(wxS("/")) : old);
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

std::vector<std::wstring> CalibrationStoreTest::Entries(const wxString& path) const
{
    return Names(*m_config, path, &wxConfigBase::GetFirstEntry, &wxConfigBase::GetNextEntry);
}

std::vector<std::wstring> CalibrationStoreTest::Groups(const wxString& path) const
{
    return Names(*m_config, path, &wxConfigBase::GetFirstGroup, &wxConfigBase::GetNextGroup);
}

long CalibrationStoreTest::Long(const wxString& path, long absent) const
{
    return m_config->ReadLong(path, absent);
}

std::wstring CalibrationStoreTest::String(const wxString& path, const wxString& absent) const
{
    // The stored text itself, with no environment variables expanded.
    const bool expanding = m_config->IsExpandingEnvVars();
    // Expansion is off only for this one read, and the caller's setting is put back afterwards.
    m_config->SetExpandEnvVars(false);
    const wxString value = m_config->Read(path, absent);
    m_config->SetExpandEnvVars(expanding);
    return value.ToStdWstring();
}

std::string ConfigKindName(const testing::TestParamInfo<ConfigKind>& info)
{
    return info.param == ConfigKind::Registry ? "Registry" : "FileConfig";
}

std::vector<std::wstring> CalibrationStoreTest::Dump() const
{
    wxLogNull quiet;   // registry DWORDs are read as text first, which wx reports as an error
    std::vector<std::wstring> lines;
    // A stack for a depth-first walk. The root is held as an empty string, so its children are
    // built as "/name" and not "//name".
    std::vector<wxString> pending{wxS("")};
    while (!pending.empty())
    {
        const wxString path = pending.back();
        pending.pop_back();
        const wxString at = path.empty() ? wxString(wxS("/")) : path;
        for (const std::wstring& entry : Entries(at))
        {
            const wxString full = path + wxS("/") + entry;
            wxString value;
            // Read fails on an entry that is not text, such as a registry DWORD, and the value is
            // then read as a number.
            if (!m_config->Read(full, &value))
                value = wxString::Format(wxS("%ld"), m_config->ReadLong(full, 0));
            lines.push_back((full + wxS("=") + value).ToStdWstring());
        }
        for (const std::wstring& group : Groups(at))
        {
            pending.push_back(path + wxS("/") + group);
            // Groups are listed with a trailing slash, so an empty group still shows. The final
            // sort makes the lines independent of the walk order.
            lines.push_back((path + wxS("/") + group + wxS("/")).ToStdWstring());
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

namespace
{
// Sets a value in the registry key of a configuration path's group; the path's last part names it.
void Plant(const wxString& path, const std::function<bool(wxRegKey&, const wxString&)>& set)
{
    // For "/Bench/Delay", the group "/Bench" becomes "\Bench". That gives the key
    // Software\PelmontTest\VeskPackageTest\Bench and the value name Delay.
    wxString group = path.BeforeLast(wxS('/'));
    group.Replace(wxS("/"), wxS("\\"));
    wxRegKey key(wxRegKey::HKCU, wxS("Software\\PelmontTest\\VeskPackageTest") + group);
    // In a void function this assertion returns at once, so nothing is set when the key cannot be
    // created.
    ASSERT_TRUE(key.Create());
    EXPECT_TRUE(set(key, path.AfterLast(wxS('/'))));
}
} // namespace

void CalibrationStoreTest::PlantText(const wxString& path, const wxString& text) const
{
    // A failed assertion ends the helper here, so a file configuration is never written through
    // the registry.
    ASSERT_EQ(ConfigKind::Registry, GetParam());
    Plant(path, [&](wxRegKey& key, const wxString& name) { return key.SetValue(name, text); });
}

void CalibrationStoreTest::PlantQword(const wxString& path, long long value) const
{
    ASSERT_EQ(ConfigKind::Registry, GetParam());
    Plant(path, [&](wxRegKey& key, const wxString& name) { return key.SetValue64(name, value); });
}

void CalibrationStoreTest::PlantBinary(const wxString& path, const std::string& bytes) const
{
    ASSERT_EQ(ConfigKind::Registry, GetParam());
    wxMemoryBuffer buffer;
    buffer.AppendData(bytes.data(), bytes.size());
    Plant(path, [&](wxRegKey& key, const wxString& name) { return key.SetValue(name, buffer); });
}
