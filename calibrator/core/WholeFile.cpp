#include "calibrator/core/WholeFile.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include <windows.h>

namespace
{
long long g_byteLimit = -1;

const wchar_t kTemporaryPrefix[] = L"~vsk";
const size_t kTemporaryDigits = 8;
// Names tried before giving up when every one exists already (another writer's, or a user's file).
const int kTemporaryAttempts = 1000;

// Different in every process, so that programs writing into one folder rarely try the same names.
unsigned StartingNumber()
{
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    uint64_t x = uint64_t(counter.QuadPart) ^ (uint64_t(GetCurrentProcessId()) << 32) ^ GetTickCount();
    // splitmix64's finaliser spreads nearby seeds over the whole range.
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return unsigned(x ^ (x >> 31));
}

std::atomic<unsigned>& NextNumber()
{
    static std::atomic<unsigned> next(StartingNumber());
    return next;
}

// The folder part of path, with its separator ("" for a bare name, "C:" for a drive-relative one).
std::wstring FolderOf(const std::wstring& path)
{
    const size_t end = path.find_last_of(L"\\/:");
    return end == std::wstring::npos ? std::wstring() : path.substr(0, end + 1);
}

// Creates a temporary file that did not exist; null when none could be made (a missing or read-only
// folder, for example).
HANDLE CreateTemporary(const std::wstring& target, std::wstring& temporary)
{
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt)
    {
        temporary = WholeFile::TemporaryPath(target, NextNumber()++);
        // CREATE_NEW: an existing file of that name is never opened. No sharing for deletion, so that
        // nothing removes the file while it is being written.
        const HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return handle;
        const DWORD error = GetLastError();
        // A name taken by a file (or by a folder, or one being deleted, which give "access denied")
        // gives way to the next one; anything else is the folder's own fault.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED)
            break;
        if (error == ERROR_ACCESS_DENIED && attempt >= 8)
            break;   // a folder that refuses new files refuses them under every name
    }
    temporary.clear();
    return nullptr;
}
} // namespace

void WholeFile::SetByteLimitForTests(long long bytes)
{
    g_byteLimit = bytes;
}

void WholeFile::SetNextTemporaryNumberForTests(unsigned number)
{
    NextNumber() = number;
}

std::wstring WholeFile::TemporaryPath(const std::wstring& target, unsigned number)
{
    wchar_t digits[kTemporaryDigits + 1];
    std::swprintf(digits, kTemporaryDigits + 1, L"%08x", number);
    return FolderOf(target) + kTemporaryPrefix + digits;
}

bool WholeFile::CanBegin(const std::wstring& path)
{
    return WholeFile(path, false).IsOpen();
}

bool WholeFile::IsTemporaryName(const std::wstring& fileName)
{
    const size_t prefix = sizeof(kTemporaryPrefix) / sizeof(wchar_t) - 1;
    if (fileName.size() != prefix + kTemporaryDigits || fileName.compare(0, prefix, kTemporaryPrefix) != 0)
        return false;
    for (size_t i = prefix; i < fileName.size(); ++i)
        if (!((fileName[i] >= L'0' && fileName[i] <= L'9') || (fileName[i] >= L'a' && fileName[i] <= L'f')))
            return false;
    return true;
}

WholeFile::WholeFile(const std::wstring& path, bool text)
    : m_path(path),
      m_handle(CreateTemporary(path, m_temporary)),
      m_file(m_handle, text),
      m_buffer(&m_file, g_byteLimit),
      m_out(&m_buffer),
      m_committed(false)
{
    if (!m_handle)
        m_out.setstate(std::ios::badbit);
}

WholeFile::~WholeFile()
{
    if (!m_committed)
        Discard();
}

void WholeFile::Discard()
{
    if (!m_handle)
        return;
    CloseHandle(m_handle);
    m_handle = nullptr;
    DeleteFileW(m_temporary.c_str());
}

bool WholeFile::Commit()
{
    if (!m_handle || m_committed)
        return m_committed;
    m_out.flush();
    // The data reaches the disk before the name does: otherwise a power cut after the rename could
    // leave an empty or short file where a whole one stood.
    const bool written = !m_out.fail() && m_file.Drain() && FlushFileBuffers(m_handle);
    const bool closed = CloseHandle(m_handle);
    m_handle = nullptr;
    // Replaces a file of that name in one step: there is never a moment without a whole file.
    if (!written || !closed ||
        !MoveFileExW(m_temporary.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        DeleteFileW(m_temporary.c_str());
        return false;
    }
    m_committed = true;
    return true;
}

WholeFile::HandleBuffer::HandleBuffer(void* handle, bool text)
    : m_handle(handle), m_text(text), m_failed(handle == nullptr), m_buffer(size_t(1) << 16), m_used(0)
{
}

bool WholeFile::HandleBuffer::WriteOut(const char* data, size_t count)
{
    while (count > 0 && !m_failed)
    {
        const DWORD chunk = count > (DWORD(1) << 30) ? (DWORD(1) << 30) : DWORD(count);
        DWORD done = 0;
        if (!WriteFile(static_cast<HANDLE>(m_handle), data, chunk, &done, nullptr) || done == 0)
            m_failed = true;
        data += done;
        count -= done;
    }
    return !m_failed;
}

bool WholeFile::HandleBuffer::Drain()
{
    if (m_used > 0)
    {
        WriteOut(m_buffer.data(), m_used);
        m_used = 0;
    }
    return !m_failed;
}

bool WholeFile::HandleBuffer::Put(char ch)
{
    if (m_text && ch == '\n')
    {
        if (m_used + 2 > m_buffer.size() && !Drain())
            return false;
        m_buffer[m_used++] = '\r';
    }
    else if (m_used == m_buffer.size() && !Drain())
    {
        return false;
    }
    m_buffer[m_used++] = ch;
    return true;
}

WholeFile::HandleBuffer::int_type WholeFile::HandleBuffer::overflow(int_type ch)
{
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return traits_type::not_eof(ch);
    return !m_failed && Put(traits_type::to_char_type(ch)) ? ch : traits_type::eof();
}

std::streamsize WholeFile::HandleBuffer::xsputn(const char* data, std::streamsize count)
{
    if (m_failed || count <= 0)
        return 0;
    if (!m_text)
    {
        const size_t size = size_t(count);
        if (m_used + size > m_buffer.size() && !Drain())
            return 0;
        // Large blocks (compressed frames) go straight to the file.
        if (size >= m_buffer.size())
            return WriteOut(data, size) ? count : 0;
        std::memcpy(m_buffer.data() + m_used, data, size);
        m_used += size;
        return count;
    }
    for (std::streamsize i = 0; i < count; ++i)
        if (!Put(data[i]))
            return i;
    return count;
}

WholeFile::LimitedBuffer::int_type WholeFile::LimitedBuffer::overflow(int_type ch)
{
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return traits_type::not_eof(ch);
    if (m_left == 0)
        return traits_type::eof();
    if (m_left > 0)
        --m_left;
    return m_target->sputc(traits_type::to_char_type(ch));
}

std::streamsize WholeFile::LimitedBuffer::xsputn(const char* data, std::streamsize count)
{
    std::streamsize allowed = count;
    if (m_left >= 0 && allowed > m_left)
        allowed = std::streamsize(m_left);
    const std::streamsize written = m_target->sputn(data, allowed);
    if (m_left >= 0)
        m_left -= written;
    return written;
}
