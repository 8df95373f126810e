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

    // The key's path under HKEY_CURRENT_USER.
    static const char* Path();
    // Test setting: a test program's own path, so that test programs that open the camera run side by side
    // without meeting in one key; null gives back the library's own.
    static void SetPathForTests(const char* path);

private:
    HKEY m_key;
};
