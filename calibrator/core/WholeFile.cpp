#include "calibrator/core/WholeFile.h"

#include <filesystem>
#include <system_error>

#include <windows.h>

namespace
{
long long g_byteLimit = -1;

std::wstring TemporaryName(const std::wstring& path)
{
    return path + L".writing";
}
} // namespace

void WholeFile::SetByteLimitForTests(long long bytes)
{
    g_byteLimit = bytes;
}

WholeFile::WholeFile(const std::wstring& path, bool text)
    : m_path(path),
      m_temporary(TemporaryName(path)),
      m_file(std::filesystem::path(m_temporary),
             text ? std::ios::out | std::ios::trunc : std::ios::out | std::ios::trunc | std::ios::binary),
      m_buffer(m_file.rdbuf(), g_byteLimit),
      m_out(&m_buffer),
      m_open(m_file.is_open()),
      m_committed(false)
{
    if (!m_open)
        m_out.setstate(std::ios::badbit);
}

WholeFile::~WholeFile()
{
    if (!m_committed)
        Discard();
}

void WholeFile::Discard()
{
    if (!m_open)
        return;
    m_file.close();
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(m_temporary), ignored);
    m_open = false;
}

bool WholeFile::Commit()
{
    if (!m_open || m_committed)
        return m_committed;
    m_out.flush();
    const bool written = !m_out.fail();
    m_file.close();
    // Replaces a file of that name in one step: there is never a moment without a whole file.
    if (!written || m_file.fail() || !MoveFileExW(m_temporary.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING))
    {
        Discard();
        return false;
    }
    m_committed = true;
    return true;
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
