#include "calibrator/run/ImageMemory.h"

#include <windows.h>

namespace
{
uint64_t MeasureFreeMemory()
{
    MEMORYSTATUSEX status;
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return 0;
    return FreeMemoryWithin(status.ullAvailVirtual, status.ullAvailPageFile);
}

FreeMemoryProbe& CurrentProbe()
{
    static FreeMemoryProbe probe = MeasureFreeMemory;
    return probe;
}
}

uint64_t FreeMemoryWithin(uint64_t freeAddressSpace, uint64_t freeCommit)
{
    return freeAddressSpace < freeCommit ? freeAddressSpace : freeCommit;
}

uint64_t FreeImageMemory()
{
    return CurrentProbe()();
}

FreeMemoryProbe SetFreeMemoryProbeForTests(FreeMemoryProbe probe)
{
    FreeMemoryProbe previous = CurrentProbe();
    CurrentProbe() = probe ? probe : FreeMemoryProbe(MeasureFreeMemory);
    return previous;
}

uint64_t MemoryForOverlap(uint64_t setBytes)
{
    return setBytes + setBytes / 5 + kOverlapFixedOverheadBytes + kOverlapMarginBytes;
}

bool SecondImageSetFits(uint64_t setBytes)
{
    return MemoryForOverlap(setBytes) <= FreeImageMemory();
}
