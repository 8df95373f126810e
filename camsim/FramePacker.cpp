/*
 * Converts rendered 16-bit sample images into the byte rows of a caller's buffer, and writes
 * service records (a marker, a count and 4-byte parameters) into single rows. PackImage checks the
 * whole destination extent before it writes anything, then copies one row at a time, optionally in
 * reversed row order. WriteServiceRecord zeroes a row, then fills in the header and as many
 * parameters as fit.
 */
#include "camsim/FramePacker.h"

#include <cstring>

bool PackImage(const uint16_t* image, uint32_t width, uint32_t height, int bytesPerPixel, int shift, bool bottomUp,
               size_t rowStride, uint8_t* dest, size_t destSize)
{
    if (!dest || height == 0)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    // The last row needs only rowBytes, not a full stride. For example, width 10 at 2 bytes,
    // stride 24 and height 3 need 2*24+20 = 68 bytes.
    if (rowStride < rowBytes || (height - 1) * rowStride + rowBytes > destSize)
        return false;
    for (uint32_t y = 0; y < height; ++y) {
        const uint16_t* src = image + static_cast<size_t>(y) * width;
        // With bottomUp set, source row 0 lands in the last destination row.
        uint8_t* out = dest + static_cast<size_t>(bottomUp ? height - 1 - y : y) * rowStride;
        switch (bytesPerPixel) {
        case 1:
            for (uint32_t x = 0; x < width; ++x)
                out[x] = static_cast<uint8_t>(src[x] >> shift);
            break;
        case 2:
            for (uint32_t x = 0; x < width; ++x) {
                // Low byte first; shift is ignored in this case.
                out[2 * x] = static_cast<uint8_t>(src[x] & 0xFF);
                out[2 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
            }
            break;
        // Any bytesPerPixel other than 1 or 2 takes this path.
        default:
            for (uint32_t x = 0; x < width; ++x) {
                uint8_t v = static_cast<uint8_t>(src[x] >> shift);
                out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = v;
            }
            break;
        }
    }
    return true;
}

void WriteServiceRecord(uint8_t* row, size_t rowBytes, int16_t marker, int16_t paramCount, const int32_t* params,
                        int available)
{
    if (!row)
        return;
    std::memset(row, 0, rowBytes);
    // A row shorter than the header stays all zeros.
    if (rowBytes < FRAME_SERVICE_HEADER_SIZE)
        return;
    std::memcpy(row, &marker, sizeof(marker));
    std::memcpy(row + 2, &paramCount, sizeof(paramCount));
    // Stops at the smaller of paramCount and available, so a negative count writes no parameters.
    // The stored count is still paramCount.
    for (int k = 0; k < paramCount && k < available; ++k) {
        size_t at = FRAME_SERVICE_HEADER_SIZE + 4 * static_cast<size_t>(k);
        if (at + 4 > rowBytes)
            break;
        std::memcpy(row + at, &params[k], 4);
    }
}
