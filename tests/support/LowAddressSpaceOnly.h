#pragma once
// Holds a large-address-aware test program to the 2 GB of address space of a plain 32-bit process while it
// lives, so that an out-of-memory path is reached with 2 GB of allocations rather than 4: every free region
// above 2 GB is reserved (reserved, not committed, so it costs no memory) and released again at the end.
#include <windows.h>

#include <cstdint>
#include <vector>

class LowAddressSpaceOnly
{
public:
    LowAddressSpaceOnly()
    {
        // Wine keeps the upper half as its own reservation and hands it out on demand, so the regions cannot be
        // named one by one: the whole free address space is reserved, and what lies below 2 GB given back.
        // The lists are sized first: with the address space taken, the heap may not grow.
        const size_t most = 4096;
        std::vector<void*> low;
        low.reserve(most);
        m_reserved.reserve(most);
        for (size_t chunk = size_t(256) << 20; chunk >= size_t(64) << 10; chunk /= 4)
        {
            void* p;
            while (low.size() < most && m_reserved.size() < most &&
                   (p = VirtualAlloc(nullptr, chunk, MEM_RESERVE, PAGE_NOACCESS)) != nullptr)
                (reinterpret_cast<uintptr_t>(p) >= (uintptr_t(1) << 31) ? m_reserved : low).push_back(p);
        }
        for (void* p : low)
            VirtualFree(p, 0, MEM_RELEASE);
    }
    ~LowAddressSpaceOnly()
    {
        for (void* p : m_reserved)
            VirtualFree(p, 0, MEM_RELEASE);
    }
    LowAddressSpaceOnly(const LowAddressSpaceOnly&) = delete;
    LowAddressSpaceOnly& operator=(const LowAddressSpaceOnly&) = delete;

private:
    std::vector<void*> m_reserved;
};
