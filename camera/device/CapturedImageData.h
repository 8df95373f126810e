#pragma once

#include <cstdint>

// The most bytes that the frames of one capture take together: a 32-bit process holds no larger set of
// blocks, so a camera whose series needs more fails every capture, whatever memory is free.
constexpr uint64_t MAX_CAPTURE_BYTES = 0x7FFFFFFFu;

// What a capture returns when it ran out of memory, as a rule for its frames (a series beyond what one
// capture can hold, or more than the process has free): told apart from a capture that the camera failed.
constexpr int CAPTURE_OUT_OF_MEMORY = 4;

// A set of equally sized images that a capture sizes once and then fills.
// Objects are created and destroyed through their concrete type: no virtual destructor.
class ICapturedImageData
{
public:
    // False refuses the description and leaves the set unchanged.
    virtual bool Init(bool colour, int bytesPerSample, int bitsPerSample, int width, int height, int count) = 0;
    // Init that may leave the blocks to MakeImage, one at a time: a capture that frees each frame of its
    // own once it is copied then never holds two whole series. By default the blocks come with Init.
    virtual bool InitDeferred(bool colour, int bytesPerSample, int bitsPerSample, int width, int height, int count)
    {
        return Init(colour, bytesPerSample, bitsPerSample, width, height, count);
    }
    // Makes block index of a set sized by InitDeferred, zero-filled, unless it exists; false when memory
    // ran out. By default every block exists already.
    virtual bool MakeImage(int) { return true; }
    // Null for an index outside the set.
    virtual const unsigned char* GetImage(int index) const = 0;
    virtual unsigned char* GetImage(int index) = 0;
    virtual int GetCount() const = 0;
    virtual bool IsColour() const = 0;
    virtual int GetBytesPerPixel() const = 0;
    virtual int GetBitsPerPixel() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual int GetTag() const = 0;
    virtual void SetTag(int tag) = 0;
};
