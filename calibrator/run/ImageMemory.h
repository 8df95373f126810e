#pragma once
// How many image sets the process can still hold: it decides whether an archive may be written while
// the next cycle captures.
#include <cstdint>
#include <functional>

// Bytes free for image sets now: the smaller of the free address space and the free commit charge.
uint64_t FreeImageMemory();
// What of the free address space and the free commit charge image sets can use: the smaller of them.
uint64_t FreeMemoryWithin(uint64_t freeAddressSpace, uint64_t freeCommit);
// A measure of the bytes free for image sets: FreeImageMemory for the program.
using FreeMemoryProbe = std::function<uint64_t()>;

// Whether the next capture may run while the archive of a set of setBytes is still being written. That
// set is already held, so what has to be free beside it is what the overlapped cycle adds: the capture's
// frames, then its own set (one set at a time, as the capture hands each frame over), a fifth of a set
// more for what grows with the frames (measured at the peak of a run at 3072 x 3072: the series' phase
// tables, 8 frames' worth, the live video's 3 frames and the capture's frame in hand), the fixed overhead
// measured beside them (the writer's chunks, thread stacks), and a margin for the address space not being
// one block and for others' use of the commit meanwhile.
// Compared with freeBytes, the smaller of the free address space and the free commit, it fits within both.
bool SecondImageSetFits(uint64_t setBytes, uint64_t freeBytes);
// The free memory that rule asks for beside the set in flight.
uint64_t MemoryForOverlap(uint64_t setBytes);
// Its fixed overhead and margin.
const uint64_t kOverlapFixedOverheadBytes = uint64_t(64) << 20;
const uint64_t kOverlapMarginBytes = uint64_t(128) << 20;
