/*
 * Walks this process's address space region by region with VirtualQuery, from the lowest to the
 * highest application address. It keeps only committed private regions. CommittedBytes sums their
 * sizes, and CommittedRegions groups them by size.
 */
#include "bench/CommittedMemory.h"

#include <map>

#include <windows.h>

double CommittedBytes()
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const char* address = static_cast<const char*>(system.lpMinimumApplicationAddress);
    const char* const last = static_cast<const char*>(system.lpMaximumApplicationAddress);
    double committed = 0;
    MEMORY_BASIC_INFORMATION region;
    // Stops when VirtualQuery fails or the walk passes the highest application address.
    while (address < last && VirtualQuery(address, &region, sizeof region) == sizeof region)
    {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            committed += double(region.RegionSize);
        // The next query starts where this region ends, so each region is visited once.
        address = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    }
    return committed;
}

std::string CommittedRegions()
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const char* address = static_cast<const char*>(system.lpMinimumApplicationAddress);
    const char* const last = static_cast<const char*>(system.lpMaximumApplicationAddress);
    // Keyed by region size, so the lines come out in ascending size.
    std::map<size_t, int> counts;
    MEMORY_BASIC_INFORMATION region;
    while (address < last && VirtualQuery(address, &region, sizeof region) == sizeof region)
    {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            ++counts[region.RegionSize];
        address = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    }
    std::string text;
    char line[128];
    double rest = 0;
    int restCount = 0;
    for (const auto& count : counts)
    {
        const double bytes = double(count.first) * count.second;
        // Sizes whose regions together hold under 2e6 bytes join the summary line. For example,
        // 100 regions of 4096 bytes hold 409600 bytes, which go into rest.
        if (bytes < 2e6)
        {
            rest += bytes;
            restCount += count.second;
            continue;
        }
        std::snprintf(line, sizeof line, "    %4d x %10zu bytes = %6.1f MB\n", count.second, count.first, Megabytes(bytes));
        text += line;
    }
    std::snprintf(line, sizeof line, "    %4d smaller regions   = %6.1f MB\n", restCount, Megabytes(rest));
    return text + line;
}
