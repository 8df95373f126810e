/*
 * Opens or creates one key under HKEY_CURRENT_USER per object and reads and writes DWORD values in
 * it. Every instance takes its path from one function-local string, so SetPathForTests affects
 * only keys constructed afterwards; a key that failed to open makes Read return false and Write do
 * nothing.
 */
#include "camera/device/CameraSettingsKey.h"

#include <string>

namespace
{
const char* const kLibraryPath = "Software\\ZORBEL-LAB Camera Quillon";

std::string& CurrentPath()
{
    static std::string path = kLibraryPath;
    return path;
}
}

OCameraSettingsKey::OCameraSettingsKey() : m_key(nullptr)
{
    if (RegCreateKeyA(HKEY_CURRENT_USER, Path(), &m_key) != ERROR_SUCCESS)
        m_key = nullptr;
}

const char* OCameraSettingsKey::Path()
{
    return CurrentPath().c_str();
}

void OCameraSettingsKey::SetPathForTests(const char* path)
{
    CurrentPath() = path ? path : kLibraryPath;
}

OCameraSettingsKey::~OCameraSettingsKey()
{
    if (m_key)
        RegCloseKey(m_key);
}

bool OCameraSettingsKey::Read(const char* name, DWORD& value) const
{
    if (!m_key)
        return false;
    // Only a DWORD is a setting: the bytes of a text or binary value would read as some unrelated number.
    DWORD type = REG_NONE;
    DWORD data = 0;
    DWORD size = sizeof(data);
    // A value longer than four bytes fails the query with ERROR_MORE_DATA; a shorter one fails the
    // size check.
    if (RegQueryValueExA(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(data))
        return false;
    value = data;
    return true;
}

void OCameraSettingsKey::Write(const char* name, DWORD value) const
{
    if (m_key)
        RegSetValueExA(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}
