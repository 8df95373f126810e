#pragma once

#include "calibrator/core/CameraImages.h"

#include <cstddef>

// Reads intensity i of one image block exactly as OCameraImages::GetPixel does, for loops over many pixels:
// 1-byte samples or unsigned little-endian 2-byte ones, colour pixels the mean of their three samples.
template <bool OneByte, bool Colour>
struct PixelReader
{
    int operator()(const unsigned char* image, size_t i) const
    {
        if (OneByte)
            return Colour ? (image[3 * i] + image[3 * i + 1] + image[3 * i + 2]) / 3 : image[i];
        auto sample = [image](size_t n) { return int(image[2 * n] | (image[2 * n + 1] << 8)); };
        return Colour ? (sample(3 * i) + sample(3 * i + 1) + sample(3 * i + 2)) / 3 : sample(i);
    }
};

// Calls body with the PixelReader of the set's layout, so that the loop inside body is compiled per layout.
template <class Body>
auto WithPixelReader(const OCameraImages& images, Body body)
{
    const bool oneByte = images.GetBytesPerPixel() == 1;
    if (images.IsColour())
        return oneByte ? body(PixelReader<true, true>()) : body(PixelReader<false, true>());
    return oneByte ? body(PixelReader<true, false>()) : body(PixelReader<false, false>());
}
