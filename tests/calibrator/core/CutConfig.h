#pragma once
// A configuration that passes everything to another one until a given number of writes has gone
// through, and drops every write after it: what a program ended at that moment leaves behind. Writes are
// the typed writes, entry and group deletions and renames.
#include <wx/config.h>

class CutConfig : public wxConfigBase
{
public:
    CutConfig(wxConfigBase& inner, long writesThatPass);

    // Writes made (passed or dropped): a cut at this count or later leaves the operation whole.
    long Writes() const { return m_writes; }
    bool Cut() const { return m_writes > m_pass; }

    void SetPath(const wxString& path) override { m_inner.SetPath(path); }
    const wxString& GetPath() const override { return m_inner.GetPath(); }
    bool GetFirstGroup(wxString& name, long& index) const override { return m_inner.GetFirstGroup(name, index); }
    bool GetNextGroup(wxString& name, long& index) const override { return m_inner.GetNextGroup(name, index); }
    bool GetFirstEntry(wxString& name, long& index) const override { return m_inner.GetFirstEntry(name, index); }
    bool GetNextEntry(wxString& name, long& index) const override { return m_inner.GetNextEntry(name, index); }
    size_t GetNumberOfEntries(bool recursive) const override { return m_inner.GetNumberOfEntries(recursive); }
    size_t GetNumberOfGroups(bool recursive) const override { return m_inner.GetNumberOfGroups(recursive); }
    bool HasGroup(const wxString& name) const override { return m_inner.HasGroup(name); }
    bool HasEntry(const wxString& name) const override { return m_inner.HasEntry(name); }
    EntryType GetEntryType(const wxString& name) const override { return m_inner.GetEntryType(name); }
    bool Flush(bool currentOnly) override { return m_inner.Flush(currentOnly); }

    bool RenameEntry(const wxString& from, const wxString& to) override;
    bool RenameGroup(const wxString& from, const wxString& to) override;
    bool DeleteEntry(const wxString& key, bool groupIfEmptyToo) override;
    bool DeleteGroup(const wxString& key) override;
    bool DeleteAll() override;

protected:
    bool DoReadString(const wxString& key, wxString* value) const override { return m_inner.Read(key, value); }
    bool DoReadLong(const wxString& key, long* value) const override { return m_inner.Read(key, value); }
    bool DoReadLongLong(const wxString& key, wxLongLong_t* value) const override { return m_inner.Read(key, value); }
    bool DoReadDouble(const wxString& key, double* value) const override { return m_inner.Read(key, value); }
    bool DoReadBinary(const wxString& key, wxMemoryBuffer* value) const override { return m_inner.Read(key, value); }
    bool DoWriteString(const wxString& key, const wxString& value) override;
    bool DoWriteLong(const wxString& key, long value) override;
    bool DoWriteLongLong(const wxString& key, wxLongLong_t value) override;
    bool DoWriteDouble(const wxString& key, double value) override;
    bool DoWriteBinary(const wxString& key, const wxMemoryBuffer& value) override;

private:
    // Counts a write; true when it goes through.
    bool Passes() { return ++m_writes <= m_pass; }

    wxConfigBase& m_inner;
    long m_pass;
    long m_writes = 0;
};
