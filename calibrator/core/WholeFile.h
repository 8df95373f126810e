#pragma once
// A file that is either written whole or not at all. The bytes go to a temporary file beside it, which
// takes the file's name only once every byte is written and the file is closed: a write that fails
// midway (a full disk, a removed medium) leaves no shortened file that would read as complete, and a
// file of that name from before stays as it was.
#include <cstddef>
#include <fstream>
#include <streambuf>
#include <string>

class WholeFile
{
public:
    // text: each '\n' becomes CR LF, as in any text-mode file of the platform.
    WholeFile(const std::wstring& path, bool text);
    // Removes the temporary file unless Commit succeeded.
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // The temporary file could be created (false, for example, for a path in a missing folder).
    bool IsOpen() const { return m_open; }
    std::ostream& Stream() { return m_out; }
    // Flushes and closes the temporary file and gives it the file's name, replacing an older file;
    // false, and nothing left behind, when any of it failed or a write before it did.
    bool Commit();

    // Test seam: writes fail once this many bytes have gone into a file (negative: no limit).
    static void SetByteLimitForTests(long long bytes);

private:
    // Passes bytes on to the file until the test limit is reached.
    class LimitedBuffer : public std::streambuf
    {
    public:
        LimitedBuffer(std::streambuf* target, long long limit) : m_target(target), m_left(limit) {}

    protected:
        int_type overflow(int_type ch) override;
        std::streamsize xsputn(const char* data, std::streamsize count) override;
        int sync() override { return m_target->pubsync(); }

    private:
        std::streambuf* m_target;
        long long m_left;   // negative: no limit
    };

    void Discard();

    std::wstring m_path;
    std::wstring m_temporary;
    std::ofstream m_file;
    LimitedBuffer m_buffer;
    std::ostream m_out;
    bool m_open;
    bool m_committed;
};
