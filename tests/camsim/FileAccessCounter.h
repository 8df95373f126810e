// Counts how often one module opens a file (CreateFileA) and asks the profile functions
// (GetPrivateProfileStringA, GetPrivateProfileIntA), by pointing its import address table at counting
// stand-ins for as long as the counter lives. One counter at a time.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

class FileAccessCounter {
public:
    explicit FileAccessCounter(HMODULE module);
    ~FileAccessCounter();
    FileAccessCounter(const FileAccessCounter&) = delete;
    FileAccessCounter& operator=(const FileAccessCounter&) = delete;

    // Functions of the module that are counted (none when it imports none of them).
    size_t Watched() const { return m_patched.size(); }
    long Opens() const;
    long ProfileReads() const;

private:
    std::vector<std::pair<void**, void*>> m_patched;  // import slot, the address it held
};
