#include "calibrator/core/CameraImages.h"

#include <climits>
#include <cstdint>

OCameraImages::OCameraImages()
    : m_bytesPerPixel(1), m_bitsPerPixel(8), m_width(1), m_height(1), m_colour(false), m_tag(0)
{
}

bool OCameraImages::Init(bool colour, int bytesPerPixel, int bitsPerPixel, int width, int height, int count)
{
    // A 24-bit colour mode arrives as 3 bytes per pixel: hold it as three 1-byte samples, which is
    // exactly what the capture writes and what GetPixel averages.
    if (colour && bytesPerPixel == 3)
        bytesPerPixel = 1;
    // Every factor must be positive (two negatives make a positive product) and the whole set must
    // stay addressable with an int, or the resize below would fail or wrap.
    if (bytesPerPixel <= 0 || width <= 0 || height <= 0 || count <= 0)
        return false;
    const int64_t blockSize = int64_t(colour ? 3 : 1) * width * height * bytesPerPixel;
    if (blockSize > INT_MAX || blockSize * count > INT_MAX)
        return false;

    m_height = height;
    m_colour = colour;
    m_bytesPerPixel = bytesPerPixel;
    m_bitsPerPixel = bitsPerPixel;
    m_width = width;
    m_images.resize(count);
    for (auto& image : m_images)
        image.resize(size_t(blockSize), 0);
    return true;
}

const unsigned char* OCameraImages::GetImage(int index) const
{
    if (index < 0 || index >= int(m_images.size()) || m_images[index].empty())
        return nullptr;
    return m_images[index].data();
}

unsigned char* OCameraImages::GetImage(int index)
{
    return const_cast<unsigned char*>(static_cast<const OCameraImages*>(this)->GetImage(index));
}

int OCameraImages::GetCount() const { return int(m_images.size()); }
bool OCameraImages::IsColour() const { return m_colour; }
int OCameraImages::GetBytesPerPixel() const { return m_bytesPerPixel; }
int OCameraImages::GetBitsPerPixel() const { return m_bitsPerPixel; }
int OCameraImages::GetWidth() const { return m_width; }
int OCameraImages::GetHeight() const { return m_height; }
int OCameraImages::GetTag() const { return m_tag; }
void OCameraImages::SetTag(int tag) { m_tag = tag; }

size_t OCameraImages::GetImageSize() const
{
    return size_t(m_colour ? 3 : 1) * size_t(m_width) * size_t(m_height) * size_t(m_bytesPerPixel);
}

int OCameraImages::GetPixel(int x, int y, int index) const
{
    const unsigned char* image = GetImage(index);
    if (!image)
        return 0;
    const int i = y * GetWidth() + x;
    if (m_bytesPerPixel == 1)
    {
        if (!m_colour)
            return image[i];
        return (image[3 * i] + image[3 * i + 1] + image[3 * i + 2]) / 3;
    }
    // Samples are unsigned intensities: a camera with 16 significant bits uses the top bit too.
    auto sample = [image](int n) { return int(image[2 * n] | (image[2 * n + 1] << 8)); };
    if (!m_colour)
        return sample(i);
    return (sample(3 * i) + sample(3 * i + 1) + sample(3 * i + 2)) / 3;
}
