// Sizes of the buffers handed to the camera DLL, computed so that they cannot wrap.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "camera/device/CapturedImageData.h"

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
