#pragma once

// Byte-level helpers for tests that write and inspect archive and table files.
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// A fresh path in the temporary folder; the file is removed when the object goes.
class TempFile
{
public:
    explicit TempFile(const std::wstring& fileName = L"");
    ~TempFile();
    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
};

// An empty folder of its own in the temporary folder, for tests that look at every file a write leaves
// (temporary files included).
std::wstring FreshFolder(const std::wstring& name);
// The names of the files in folder, sorted.
std::vector<std::wstring> FilesIn(const std::wstring& folder);

Bytes ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const Bytes& bytes);
void PutInt(Bytes& out, int32_t value);
void PutRaw(Bytes& out, const Bytes& bytes);
int32_t GetInt(const Bytes& bytes, size_t offset);
// zlib stream (RFC 1950) of data at level 9, and its inverse (empty on any failure).
Bytes Deflate(const Bytes& data);
Bytes Inflate(const Bytes& stream, size_t expectedSize);
// zlib stream at level 9 of count zero bytes, made without holding them.
Bytes DeflateZeros(uint64_t count);
