#pragma once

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
