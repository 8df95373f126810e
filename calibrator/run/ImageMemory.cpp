/*
 * Reads the free virtual address space and free page-file commit from GlobalMemoryStatusEx and
 * keeps the smaller. It then tests whether an overlapped cycle's need fits in that; a failed query
 * reports 0.
 */
#include "calibrator/run/ImageMemory.h"

#include <windows.h>

uint64_t FreeImageMemory()
{
    MEMORYSTATUSEX status;
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return 0;
    return FreeMemoryWithin(status.ullAvailVirtual, status.ullAvailPageFile);
}

uint64_t FreeMemoryWithin(uint64_t freeAddressSpace, uint64_t freeCommit)
{
    return freeAddressSpace < freeCommit ? freeAddressSpace : freeCommit;
}

uint64_t MemoryForOverlap(uint64_t setBytes)
{
    // For a 1000 MiB set: 1000 + 200 + 64 + 128 = 1392 MiB.
    return setBytes + setBytes / 5 + kOverlapFixedOverheadBytes + kOverlapMarginBytes;
}

bool SecondImageSetFits(uint64_t setBytes, uint64_t freeBytes)
{
    return MemoryForOverlap(setBytes) <= freeBytes;
}
