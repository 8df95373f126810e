#pragma once
// A file that is either written whole or not at all. The bytes go to a temporary file beside it, which
// takes the file's name only once every byte is written, on the disk and the file closed: a write that
// fails midway (a full disk, a removed medium) or a power cut leaves no shortened file that would read as
// complete, and a file of that name from before stays as it was.
//
// The temporary file is a new one of a short name of its own in the target's folder ("~vsk" and eight
// hexadecimal digits): it never opens a file that exists, so no file of the user's is overwritten or
// removed, and any name that can be saved directly can be saved through it.
#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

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
    bool IsOpen() const { return m_handle != nullptr; }
    std::ostream& Stream() { return m_out; }
    // Writes out and closes the temporary file, puts its data on the disk and gives it the file's name,
    // replacing an older file; false, and nothing left behind, when any of it failed or a write before it did.
    bool Commit();

    // Whether a write of path can begin: a temporary file can be made beside it (and is removed again at
    // once). False for a missing or read-only folder, for example.
    static bool CanBegin(const std::wstring& path);
    // Whether a file name (without folder) is one of a temporary file of this writer.
    static bool IsTemporaryName(const std::wstring& fileName);
    // The temporary file that a write of target would try with number (the folder of target, the name).
    static std::wstring TemporaryPath(const std::wstring& target, unsigned number);

    // Test seams: writes fail once this many bytes have gone into a file (negative: no limit); the
    // number the next temporary name is made of (later ones count on from it).
    static void SetByteLimitForTests(long long bytes);
    static void SetNextTemporaryNumberForTests(unsigned number);

private:
    // Writes to the temporary file's handle, '\n' as CR LF in text mode.
    class HandleBuffer : public std::streambuf
    {
    public:
        HandleBuffer(void* handle, bool text);
        // Writes what is buffered; false when any write failed.
        bool Drain();

    protected:
        int_type overflow(int_type ch) override;
        std::streamsize xsputn(const char* data, std::streamsize count) override;
        int sync() override { return Drain() ? 0 : -1; }

    private:
        bool Put(char ch);
        bool WriteOut(const char* data, size_t count);

        void* m_handle;
        bool m_text;
        bool m_failed;
        std::vector<char> m_buffer;
        size_t m_used;
    };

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
    void* m_handle;   // of the temporary file; null when none is open
    HandleBuffer m_file;
    LimitedBuffer m_buffer;
    std::ostream m_out;
    bool m_committed;
};
