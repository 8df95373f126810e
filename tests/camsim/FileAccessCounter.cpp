#include "FileAccessCounter.h"

#include <cstring>

namespace {

volatile LONG g_opens = 0;
volatile LONG g_profileReads = 0;
decltype(&CreateFileA) g_createFile = nullptr;
decltype(&GetPrivateProfileStringA) g_profileString = nullptr;
decltype(&GetPrivateProfileIntA) g_profileInt = nullptr;

HANDLE WINAPI CountedCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                 DWORD disposition, DWORD flags, HANDLE pattern)
{
    InterlockedIncrement(&g_opens);
    return g_createFile(name, access, share, security, disposition, flags, pattern);
}

DWORD WINAPI CountedGetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR text, DWORD size,
                                             LPCSTR path)
{
    InterlockedIncrement(&g_profileReads);
    return g_profileString(section, key, fallback, text, size, path);
}

UINT WINAPI CountedGetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT fallback, LPCSTR path)
{
    InterlockedIncrement(&g_profileReads);
    return g_profileInt(section, key, fallback, path);
}

// The stand-in for a kernel32 function of this name, and where its real address goes; null for others.
void* StandIn(const char* name, void*** real)
{
    const struct {
        const char* name;
        void* standIn;
        void** real;
    } kinds[] = {
        {"CreateFileA", reinterpret_cast<void*>(&CountedCreateFileA), reinterpret_cast<void**>(&g_createFile)},
        {"GetPrivateProfileStringA", reinterpret_cast<void*>(&CountedGetPrivateProfileStringA),
         reinterpret_cast<void**>(&g_profileString)},
        {"GetPrivateProfileIntA", reinterpret_cast<void*>(&CountedGetPrivateProfileIntA),
         reinterpret_cast<void**>(&g_profileInt)},
    };
    for (const auto& kind : kinds)
        if (std::strcmp(kind.name, name) == 0) {
            *real = kind.real;
            return kind.standIn;
        }
    return nullptr;
}

// The import table page may not be writable. Protection is lifted to read-write for the one write,
// then set back to what VirtualProtect reported.
void Store(void** slot, void* address)
{
    DWORD protection = 0;
    VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &protection);
    *slot = address;
    VirtualProtect(slot, sizeof(void*), protection, &protection);
}

}  // namespace

FileAccessCounter::FileAccessCounter(HMODULE module)
{
    // Counts start from zero at each construction, so one test cannot see another test's calls.
    g_opens = 0;
    g_profileReads = 0;
    BYTE* base = reinterpret_cast<BYTE*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module without an import directory gets nothing patched, and Watched stays 0.
    if (imports.VirtualAddress == 0)
        return;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
        // Skips descriptors for any other DLL name. It also skips those without a name table,
        // since their imports cannot be matched by name.
        if (_stricmp(reinterpret_cast<const char*>(base + d->Name), "kernel32.dll") != 0 || !d->OriginalFirstThunk)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        // The name table and the slot table are walked in step. The name table ends with a zero
        // entry.
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // Imports by ordinal carry no name to compare, so they stay unpatched.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            void** real = nullptr;
            void* standIn = StandIn(reinterpret_cast<const char*>(byName->Name), &real);
            if (!standIn)
                continue;
            void** slot = reinterpret_cast<void**>(&slots->u1.Function);
            *real = *slot;
            m_patched.emplace_back(slot, *slot);
            Store(slot, standIn);
        }
    }
}

FileAccessCounter::~FileAccessCounter()
{
    for (const auto& patched : m_patched)
        Store(patched.first, patched.second);
}

// A compare-exchange of 0 with 0 reads the counter atomically and never changes it.
long FileAccessCounter::Opens() const { return InterlockedCompareExchange(&g_opens, 0, 0); }

long FileAccessCounter::ProfileReads() const { return InterlockedCompareExchange(&g_profileReads, 0, 0); }
