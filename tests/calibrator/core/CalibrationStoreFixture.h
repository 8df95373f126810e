#pragma once

// A global configuration for the store tests: the real registry under a test-only vendor key, or an
// in-memory file configuration. Each test starts from an empty configuration.
#include <wx/config.h>
#include <wx/log.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

enum class ConfigKind
{
    Registry,
    File
};

class CalibrationStoreTest : public testing::TestWithParam<ConfigKind>
{
protected:
    void SetUp() override;
    void TearDown() override;

    wxConfigBase* Config() const { return m_config.get(); }
    // Entries and subgroups directly under an absolute path, sorted.
    std::vector<std::wstring> Entries(const wxString& path) const;
    std::vector<std::wstring> Groups(const wxString& path) const;
    long Long(const wxString& path, long absent = -12345) const;
    std::wstring String(const wxString& path, const wxString& absent = wxS("<absent>")) const;
    // Every entry under the root as "path=value", sorted: compares whole configurations.
    std::vector<std::wstring> Dump() const;

    // Registry only: values of other registry types than the configuration writes, at an absolute path.
    void PlantText(const wxString& path, const wxString& text) const;
    void PlantQword(const wxString& path, long long value) const;
    void PlantBinary(const wxString& path, const std::string& bytes) const;

private:
    std::unique_ptr<wxConfigBase> m_config;
    wxConfigBase* m_previous = nullptr;
};

std::string ConfigKindName(const testing::TestParamInfo<ConfigKind>& info);

// Counts what is logged while it is the active log target.
class LogCounter : public wxLog
{
public:
    LogCounter() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCounter() override { wxLog::SetActiveTarget(m_previous); }
    const std::vector<std::wstring>& Messages() const { return m_messages; }

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        m_messages.push_back(message.ToStdWstring());
    }

private:
    wxLog* m_previous;
    std::vector<std::wstring> m_messages;
};
