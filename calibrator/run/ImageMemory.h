#pragma once
// How many image sets the process can still hold: it decides whether an archive may be written while
// the next cycle captures, and whether a failed capture ran out of memory.
#include <cstdint>
#include <functional>

// Bytes free for image sets now: the smaller of the free address space and the free commit charge.
uint64_t FreeImageMemory();
// Test seam: replaces the measurement (null restores it) and returns the one in use.
using FreeMemoryProbe = std::function<uint64_t()>;
FreeMemoryProbe SetFreeMemoryProbeForTests(FreeMemoryProbe probe);

// The overlap costs a second image set: it is used only when a set of setBytes is at most a quarter of
// the free memory, so that the next capture (its buffers and its own set) still fits beside it.
bool SecondImageSetFits(uint64_t setBytes);
// A capture holds its buffers and the image set together, about two sets: false when that much is not
// free.
bool CaptureOfSetFits(uint64_t setBytes);
