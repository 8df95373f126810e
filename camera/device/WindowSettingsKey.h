#pragma once
// The camera library's registry key, opened (created when missing) for its stored settings.
#include <windows.h>

class OWindowSettingsKey
{
public:
    OWindowSettingsKey();
    ~OWindowSettingsKey();
    OWindowSettingsKey(const OWindowSettingsKey&) = delete;
    OWindowSettingsKey& operator=(const OWindowSettingsKey&) = delete;

    bool IsOpen() const { return m_key != nullptr; }
    // A 4-byte value; false when it is absent or larger than 4 bytes.
    bool Read(const char* name, DWORD& value) const;
    void Write(const char* name, DWORD value) const;

private:
    HKEY m_key;
};
