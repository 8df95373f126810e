// Writes rendered images into the byte layouts that the camera manager's buffers expect.
#pragma once

#include "camera/device/DcamApi.h"

#include <cstddef>
#include <cstdint>

// Packs a top-down image of samples into dest: bytesPerPixel 1 (sample >> shift), 2 (sample,
// little-endian) or 3 (B = G = R = sample >> shift); rows rowStride bytes apart, bottom-up when
// asked. Nothing is written when the image does not fit in destSize bytes.
bool PackImage(const uint16_t* image, uint32_t width, uint32_t height, int bytesPerPixel, int shift, bool bottomUp,
               size_t rowStride, uint8_t* dest, size_t destSize);

// Writes a service record of paramCount parameters at the start of a row of rowBytes bytes
// (zeroing the row); parameters that do not fit the row are left out.
void WriteServiceRecord(uint8_t* row, size_t rowBytes, int16_t marker, int16_t paramCount, const int32_t* params,
                        int available);
