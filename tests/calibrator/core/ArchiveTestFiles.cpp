/*
 * Helpers for archive tests: temporary files and folders, whole-file binary reads and writes,
 * little-endian 32-bit integers packed into and read from byte vectors, and zlib compression and
 * decompression. A test builds a Bytes buffer with PutInt and PutRaw, may deflate it, writes it
 * with WriteBytes, then checks it through ReadBytes, GetInt and Inflate.
 */
#include "ArchiveTestFiles.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

TempFile::TempFile(const std::wstring& fileName)
{
    // An empty name has wx create a unique file in the temp folder; a given name only forms a path
    // there, and no file is created.
    if (fileName.empty())
    {
        m_path = wxFileName::CreateTempFileName(wxS("caldata")).ToStdWstring();
    }
    else
    {
        wxFileName name(wxFileName::GetTempDir(), fileName);
        m_path = name.GetFullPath().ToStdWstring();
    }
}

TempFile::~TempFile()
{
    // The existence check lets a TempFile whose file was never written be destroyed without an
    // error.
    if (wxFileExists(m_path))
        wxRemoveFile(m_path);
}

std::wstring FreshFolder(const std::wstring& name)
{
    const wxString folder = wxFileName::GetTempDir() + wxT("\\vesk-core-files\\") + wxString(name);
    // A folder left from an earlier run is removed with its contents, so each call returns an
    // empty folder.
    if (wxDirExists(folder))
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder.ToStdWstring();
}

std::vector<std::wstring> FilesIn(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        names.push_back(name.ToStdWstring());
    // Directory order is not fixed, so the names are sorted before tests compare lists.
    std::sort(names.begin(), names.end());
    return names;
}

Bytes ReadBytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::wstring& path, const Bytes& bytes)
{
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void PutInt(Bytes& out, int32_t value)
{
    // Unsigned shifts also work for negatives; the low byte comes first, so 0x01020304 gives 04 03
    // 02 01.
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutRaw(Bytes& out, const Bytes& bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

int32_t GetInt(const Bytes& bytes, size_t offset)
{
    // offset + 3 must lie inside bytes.
    return int32_t(uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
                   uint32_t(bytes[offset + 3]) << 24);
}

Bytes Deflate(const Bytes& data)
{
    uLongf size = compressBound(uLong(data.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), uLong(data.size()), 9) != Z_OK)
        return Bytes();
    out.resize(size);
    return out;
}

Bytes DeflateZeros(uint64_t count)
{
    z_stream s{};
    if (deflateInit(&s, 9) != Z_OK)
        return Bytes();
    // One 1 MiB block of zeros is fed again and again, so counts far beyond memory deflate without
    // being allocated.
    const Bytes zeros(size_t(1) << 20, 0);
    Bytes out, chunk(size_t(1) << 16);
    int result = Z_OK;
    while (result != Z_STREAM_END)
    {
        if (s.avail_in == 0 && count > 0)
        {
            const uint64_t take = count < zeros.size() ? count : zeros.size();
            s.next_in = const_cast<unsigned char*>(zeros.data());
            s.avail_in = uInt(take);
            count -= take;
        }
        s.next_out = chunk.data();
        s.avail_out = uInt(chunk.size());
        // Z_FINISH is passed only once all input is handed over; the loop then runs until
        // Z_STREAM_END, one 64 KiB chunk at a time.
        result = deflate(&s, count == 0 ? Z_FINISH : Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            break;
        out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - s.avail_out));
    }
    deflateEnd(&s);
    return result == Z_STREAM_END ? out : Bytes();
}

Bytes Inflate(const Bytes& stream, size_t expectedSize)
{
    // The extra byte makes a stream one byte longer than expected come back at expectedSize + 1; a
    // longer one fails and gives empty Bytes.
    Bytes out(expectedSize + 1);
    uLongf size = uLongf(out.size());
    if (uncompress(out.data(), &size, stream.data(), uLong(stream.size())) != Z_OK)
        return Bytes();
    out.resize(size);
    return out;
}
