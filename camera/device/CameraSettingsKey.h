#pragma once
// The camera library's registry key, opened (created when missing) for its stored settings: the
// manager's flips, language and pause, and the windows' placement and picture options.
#include <windows.h>

class OCameraSettingsKey
{
public:
    OCameraSettingsKey();
    ~OCameraSettingsKey();
    OCameraSettingsKey(const OCameraSettingsKey&) = delete;
    OCameraSettingsKey& operator=(const OCameraSettingsKey&) = delete;

    bool IsOpen() const { return m_key != nullptr; }
    // A DWORD value; false when it is absent or of any other type, which counts as no setting.
    bool Read(const char* name, DWORD& value) const;
    void Write(const char* name, DWORD value) const;

private:
    HKEY m_key;
};
