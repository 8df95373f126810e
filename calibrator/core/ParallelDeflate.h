#pragma once

#include <cstddef>
#include <functional>
#include <vector>

class OCaptureActivity;

// A run of input bytes; a null data pointer stands for size zero bytes.
struct DeflateSegment
{
    const unsigned char* data;
    size_t size;
};

// Receives compressed bytes in stream order; false stops the compression.
using DeflateSink = std::function<bool(const unsigned char* data, size_t size)>;

// Compresses the segments, taken as one run of bytes, into one zlib stream at level 9 (header 78 DA),
// spreading the work over the machine's cores. The input is cut into chunks of chunkSize bytes; each
// chunk is deflated on its own, primed with the 32 KiB before it as dictionary so that the ratio stays
// that of a single stream, and ends on a sync flush, the last one on the final block; the trailer is the
// Adler-32 of the whole run combined from the chunks'. Any zlib inflater reads the result as one stream.
// While a capture of beside is under way (CapturePace.h) the work steps back: its threads run below normal
// priority and only the workers that the machine's idle cores allow go on, none on a busy machine; without
// beside it never steps back.
// False when a chunk cannot get memory or the sink refuses bytes; the sink may then hold part of the
// stream. threads 0 takes one per processor.
const size_t kDeflateChunkSize = size_t(1) << 20;
bool ParallelDeflate(const std::vector<DeflateSegment>& input, const DeflateSink& sink, unsigned threads = 0,
                     size_t chunkSize = kDeflateChunkSize, OCaptureActivity* beside = nullptr);

// Process-wide, not handed in: a chunk's memory and its worker thread are the compression's own, with no
// caller's object between them to carry a test's stand-in.
namespace ParallelDeflateTesting
{
// Lets the worker that compresses chunk number n fail to get memory; -1 stops it.
void FailChunk(int n);
// Calls call(n) on the thread that compresses chunk number n, before it does; null stops it.
void OnChunk(std::function<void(size_t)> call);
}
