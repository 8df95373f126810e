// Sizes of the buffers handed to the camera DLL, computed so that they cannot wrap.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "camera/device/CapturedImageData.h"
#include "camera/device/DcamApi.h"

// No block, and no set of blocks of one capture, above 2 GB fits a 32-bit process.
constexpr uint64_t MAX_BUFFER_BYTES = MAX_CAPTURE_BYTES;

// The product of the factors, checked at every step; false when it exceeds limit.
inline bool ProductWithin(std::initializer_list<uint64_t> factors, uint64_t limit, uint64_t& product)
{
    uint64_t result = 1;
    for (const uint64_t factor : factors)
    {
        if (factor != 0 && result > limit / factor)
            return false;
        result *= factor;
    }
    product = result;
    return true;
}

// Bytes of a buffer of pixel count factors times bits per pixel, rounded down like the DLL's own
// arithmetic; false when it exceeds MAX_BUFFER_BYTES.
inline bool BufferBytes(std::initializer_list<uint64_t> factors, uint64_t& bytes)
{
    uint64_t bits = 0;
    if (!ProductWithin(factors, MAX_BUFFER_BYTES * 8 + 7, bits))
        return false;
    bytes = bits / 8;
    return true;
}

// Bytes of the stream bitmap of a mode: maxHeight + FRAME_EXTRA_ROWS rows of maxWidth pixels of bitmapBits,
// each row padded to four bytes, as the DLL writes them and StretchDIBits reads them; false when it exceeds
// MAX_BUFFER_BYTES.
inline bool StreamBitmapBytes(uint32_t bitmapBits, uint32_t maxWidth, uint32_t maxHeight, uint64_t& bytes)
{
    uint64_t rowBits = 0;
    return ProductWithin({bitmapBits, maxWidth}, MAX_BUFFER_BYTES * 8, rowBits) &&
           ProductWithin({(rowBits + 31) / 32 * 4, uint64_t(maxHeight) + FRAME_EXTRA_ROWS}, MAX_BUFFER_BYTES, bytes);
}

// Bytes of one raw stream frame of a mode: maxHeight + FRAME_EXTRA_ROWS rows of maxWidth samples of depth
// bits; false when it exceeds MAX_BUFFER_BYTES.
inline bool StreamFrameBytes(uint32_t depth, uint32_t maxWidth, uint32_t maxHeight, uint64_t& bytes)
{
    return ProductWithin({depth / 8, uint64_t(maxHeight) + FRAME_EXTRA_ROWS, maxWidth}, MAX_BUFFER_BYTES, bytes);
}
