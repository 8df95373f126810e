/*
 * Every call that writes, deletes or renames first counts itself through Passes, and it reaches
 * the inner configuration only while that count is within the number given at construction. Later
 * calls return false and leave the inner configuration as it was.
 */
#include "CutConfig.h"

CutConfig::CutConfig(wxConfigBase& inner, long writesThatPass) : m_inner(inner), m_pass(writesThatPass)
{
    // Names and values are passed on as they are: the inner configuration expands nothing.
    m_inner.SetExpandEnvVars(false);
}

bool CutConfig::RenameEntry(const wxString& from, const wxString& to)
{
    // Passes is evaluated first, so a dropped call never reaches the inner configuration, while a
    // passed call that the inner one refuses still uses up one count. With writesThatPass 2, the
    // third call is the first one dropped.
    return Passes() && m_inner.RenameEntry(from, to);
}

bool CutConfig::RenameGroup(const wxString& from, const wxString& to)
{
    return Passes() && m_inner.RenameGroup(from, to);
}

bool CutConfig::DeleteEntry(const wxString& key, bool groupIfEmptyToo)
{
    return Passes() && m_inner.DeleteEntry(key, groupIfEmptyToo);
}

bool CutConfig::DeleteGroup(const wxString& key)
{
    return Passes() && m_inner.DeleteGroup(key);
}

bool CutConfig::DeleteAll()
{
    return Passes() && m_inner.DeleteAll();
}

bool CutConfig::DoWriteString(const wxString& key, const wxString& value)
{
    return Passes() && m_inner.Write(key, value);
}

bool CutConfig::DoWriteLong(const wxString& key, long value)
{
    return Passes() && m_inner.Write(key, value);
}

bool CutConfig::DoWriteLongLong(const wxString& key, wxLongLong_t value)
{
    return Passes() && m_inner.Write(key, value);
}

bool CutConfig::DoWriteDouble(const wxString& key, double value)
{
    return Passes() && m_inner.Write(key, value);
}

bool CutConfig::DoWriteBinary(const wxString& key, const wxMemoryBuffer& value)
{
    return Passes() && m_inner.Write(key, value);
}
