#pragma once

#include "camera/CaptureInterfaces.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// Allocates like std::allocator, but a resize without a value leaves the new bytes unset: a block that
// is about to be filled completely (the archive reader inflates into it) is not zeroed first.
template <class T>
struct UnsetBytesAllocator : std::allocator<T>
{
    template <class U>
    struct rebind
    {
        using other = UnsetBytesAllocator<U>;
    };
    UnsetBytesAllocator() = default;
    template <class U>
    UnsetBytesAllocator(const UnsetBytesAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible<U>::value)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using ImageBlock = std::vector<unsigned char, UnsetBytesAllocator<unsigned char>>;

// Product of the factors when every one is positive and the product, checked at each step, stays
// within limit; otherwise -1. Header sizes come from files and cameras, so no product may wrap.
int64_t BoundedProduct(std::initializer_list<int64_t> factors, int64_t limit);

// The frames of one capture cycle or of one loaded archive, one byte block per frame.
// The archive reader and writer work on the fields directly.
class OCameraImages : public ICapturedImageData
{
public:
    OCameraImages();

    // False, with the set unchanged, for a description that is not positive, whose total does not fit an
    // int, or whose blocks cannot be allocated.
    bool Init(bool colour, int bytesPerPixel, int bitsPerPixel, int width, int height, int count) override;
    // Init for an empty set that makes no block yet: each comes with MakeImage. A set that holds blocks
    // is sized at once, as by Init.
    bool InitDeferred(bool colour, int bytesPerPixel, int bitsPerPixel, int width, int height, int count) override;
    // Makes block index, zero-filled, unless it exists; false for an index outside the set, and when
    // memory runs out, which leaves the set empty again.
    bool MakeImage(int index) override;
    // Init for an empty set whose every byte the caller is about to write: the blocks are not zeroed.
    bool InitUnset(bool colour, int bytesPerPixel, int bitsPerPixel, int width, int height, int count);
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
    // 2-byte samples are unsigned little-endian. 0 for an index outside the set.
    // The caller keeps x and y inside the image.
    int GetPixel(int x, int y, int index) const;

    // Bytes of one block for the current description.
    size_t GetImageSize() const;

    // Bytes per sample that the set holds for a description: a 24-bit colour mode arrives as 3 bytes
    // per sample and is held as three 1-byte samples per pixel.
    static int HeldBytesPerSample(bool colour, int bytesPerPixel);

    std::vector<ImageBlock> m_images;
    int m_bytesPerPixel;
    int m_bitsPerPixel;
    int m_width;
    int m_height;
    bool m_colour;
    int m_tag;

private:
    bool Size(bool colour, int bytesPerPixel, int bitsPerPixel, int width, int height, int count, bool zero);
    // Size of one block for a description, or -1 when the set could not be addressed with an int.
    static int64_t BlockSize(bool colour, int bytesPerPixel, int width, int height, int count);
};

// Process-wide, not handed in: the blocks are allocated deep inside the image set, for whichever capture,
// archive reader or test fills it, and no object of theirs reaches the allocation.
namespace CameraImagesTesting
{
// Lets the block allocation number n from now on (0: the next one) fail as if memory had run out;
// -1 stops it.
void FailBlockAllocation(int n);
}
