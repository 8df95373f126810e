/*
 * Holds a set of equally sized image buffers, each colour-channels × width × height × bytes per
 * sample, together with their pixel format. Init and InitUnset size the whole set at once,
 * allocating every block before anything changes, so a failed allocation leaves the old set.
 * InitDeferred records only the format and count, and leaves the blocks empty until MakeImage
 * allocates and zeroes each one on demand. BlockSize keeps the whole set within INT_MAX bytes. A
 * test hook makes a chosen allocation throw bad_alloc.
 */
#include "calibrator/core/CameraImages.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

namespace
{
// -1 means no failure is scheduled. With n = 2, two allocations succeed and the third throws; the
// counter then stays at -1.
std::atomic<int> g_failBlockAllocation{-1};

ImageBlock AllocateBlock(size_t size)
{
    int fail = g_failBlockAllocation.load();
    // The counter is decremented only while it is non-negative. A failed compare_exchange_weak
    // reloads fail, so the loop retries with the current count.
    while (fail >= 0 && !g_failBlockAllocation.compare_exchange_weak(fail, fail - 1))
    {
    }
    if (fail == 0)
        throw std::bad_alloc();
    ImageBlock block;
    block.resize(size);
    return block;
}
} // namespace

void CameraImagesTesting::FailBlockAllocation(int n)
{
    g_failBlockAllocation = n;
}

// Checking product > limit / factor before multiplying keeps the product from overflowing. A
// factor of zero or less gives -1. For example, {3, 1000, 1000, 2} gives 6,000,000.
int64_t BoundedProduct(std::initializer_list<int64_t> factors, int64_t limit)
{
    int64_t product = 1;
    for (int64_t factor : factors)
    {
        if (factor <= 0 || product > limit / factor)
            return -1;
        product *= factor;
    }
    return product;
}

OCameraImages::OCameraImages()
    : m_bytesPerPixel(1), m_bitsPerPixel(8), m_width(1), m_height(1), m_colour(false), m_tag(0)
{
}

int OCameraImages::HeldBytesPerSample(bool colour, int bytesPerPixel)
{
    // BlockSize already multiplies by 3 for colour, so a 3-byte colour pixel is held as 1 byte per
    // channel.
    return colour && bytesPerPixel == 3 ? 1 : bytesPerPixel;
}

bool OCameraImages::Init(bool colour, int bytesPerPixel, int bitsPerPixel, int width, int height, int count)
{
    return Size(colour, bytesPerPixel, bitsPerPixel, width, height, count, true);
}

bool OCameraImages::InitUnset(bool colour, int bytesPerPixel, int bitsPerPixel, int width, int height, int count)
{
    // Refused when blocks already exist. New blocks are not zeroed, because Size is called with
    // zero false.
    return m_images.empty() && Size(colour, bytesPerPixel, bitsPerPixel, width, height, count, false);
}

// For example, 1000×1000 grey at 2 bytes is a 2,000,000-byte block; 1073 images fit, while 1074
// would reach 2,148,000,000, which is above INT_MAX, so BlockSize gives -1.
int64_t OCameraImages::BlockSize(bool colour, int bytesPerPixel, int width, int height, int count)
{
    // The whole set must stay addressable with an int; a description the process cannot hold is refused
    // like an impossible one, and either leaves the set as it was.
    const int64_t blockSize = BoundedProduct({colour ? 3 : 1, width, height, bytesPerPixel}, INT_MAX);
    if (blockSize < 0 || BoundedProduct({blockSize, count}, INT_MAX) < 0)
        return -1;
    return blockSize;
}

bool OCameraImages::InitDeferred(bool colour, int bytesPerPixel, int bitsPerPixel, int width, int height, int count)
{
    if (!m_images.empty())
        return Init(colour, bytesPerPixel, bitsPerPixel, width, height, count);
    bytesPerPixel = HeldBytesPerSample(colour, bytesPerPixel);
    if (BlockSize(colour, bytesPerPixel, width, height, count) < 0)
        return false;
    try
    {
        // The blocks stay empty; the format fields change only after the resize has succeeded.
        m_images.resize(size_t(count));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    m_height = height;
    m_colour = colour;
    m_bytesPerPixel = bytesPerPixel;
    m_bitsPerPixel = bitsPerPixel;
    m_width = width;
    return true;
}

bool OCameraImages::MakeImage(int index)
{
    if (index < 0 || index >= int(m_images.size()))
        return false;
    if (!m_images[index].empty())
        return true;
    try
    {
        m_images[index] = AllocateBlock(GetImageSize());
    }
    catch (const std::bad_alloc&)
    {
        // Swapping with an empty vector releases the memory, so after a failure GetCount is 0 and
        // every image is gone.
        std::vector<ImageBlock>().swap(m_images);
        return false;
    }
    std::memset(m_images[index].data(), 0, m_images[index].size());
    return true;
}

bool OCameraImages::Size(bool colour, int bytesPerPixel, int bitsPerPixel, int width, int height, int count,
                         bool zero)
{
    bytesPerPixel = HeldBytesPerSample(colour, bytesPerPixel);
    const int64_t blockSize = BlockSize(colour, bytesPerPixel, width, height, count);
    if (blockSize < 0)
        return false;
    const size_t size = size_t(blockSize);

    // Every allocation happens before the set changes: blocks of the right size are taken over as they
    // are, the others are replaced by new blocks that keep the bytes they share.
    std::vector<ImageBlock> images;
    try
    {
        images.resize(size_t(count));
        for (size_t i = 0; i < images.size(); ++i)
        {
            const bool kept = i < m_images.size();
            // A block that already has the right size is left empty here and moved in after the
            // loop.
            if (kept && m_images[i].size() == size)
                continue;
            images[i] = AllocateBlock(size);
            const size_t copied = kept ? std::min(size, m_images[i].size()) : 0;
            if (copied > 0)
                std::memcpy(images[i].data(), m_images[i].data(), copied);
            // A kept block resized from 100 to 150 bytes copies 100 bytes and zeroes 50. Blocks
            // past the old count are zeroed only when zero is true.
            if (zero || kept)
                std::memset(images[i].data() + copied, 0, size - copied);
        }
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    // Swapping does not allocate, so once the try block has passed the set can no longer fail to
    // change.
    for (size_t i = 0; i < images.size() && i < m_images.size(); ++i)
        if (m_images[i].size() == size)
            images[i].swap(m_images[i]);
    // Old blocks that were not taken over are freed when images goes out of scope.
    m_images.swap(images);

    m_height = height;
    m_colour = colour;
    m_bytesPerPixel = bytesPerPixel;
    m_bitsPerPixel = bitsPerPixel;
    m_width = width;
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
    // Pixel index in row-major order; each sample group is then found by scaling this index.
    const int i = y * GetWidth() + x;
    if (m_bytesPerPixel == 1)
    {
        if (!m_colour)
            return image[i];
        // Integer average of the three channels: (10, 20, 31) gives 20.
        return (image[3 * i] + image[3 * i + 1] + image[3 * i + 2]) / 3;
    }
    // Samples are unsigned intensities: a camera with 16 significant bits uses the top bit too.
    auto sample = [image](int n) { return int(image[2 * n] | (image[2 * n + 1] << 8)); };
    if (!m_colour)
        return sample(i);
    return (sample(3 * i) + sample(3 * i + 1) + sample(3 * i + 2)) / 3;
}
