#pragma once

#include "camera/device/CapturedImageData.h"

#include <cstddef>
#include <vector>

// The frames of one capture cycle or of one loaded archive, one byte block per frame.
// The archive reader and writer work on the fields directly.
class OCameraImages : public ICapturedImageData
{
public:
    OCameraImages();

    bool Init(bool colour, int bytesPerPixel, int bitsPerPixel, int width, int height, int count) override;
    const unsigned char* GetImage(int index) const override;
    unsigned char* GetImage(int index) override;
    int GetCount() const override;
    bool IsColour() const override;
    int GetBytesPerPixel() const override;
    int GetBitsPerPixel() const override;
    int GetWidth() const override;
    int GetHeight() const override;
    int GetTag() const override;
    void SetTag(int tag) override;

    // Intensity of pixel (x, y) of image index: colour pixels give the mean of their three samples;
    // 2-byte samples are signed little-endian. 0 for an index outside the set.
    // The caller keeps x and y inside the image.
    int GetPixel(int x, int y, int index) const;

    // Bytes of one block for the current description.
    size_t GetImageSize() const;

    std::vector<std::vector<unsigned char>> m_images;
    int m_bytesPerPixel;
    int m_bitsPerPixel;
    int m_width;
    int m_height;
    bool m_colour;
    int m_tag;
};
