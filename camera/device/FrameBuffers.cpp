#include "camera/device/FrameBuffers.h"

#include "camera/device/BufferBytes.h"

#include <cstring>
#include <new>

OFrameBuffers::OFrameBuffers()
{
    std::memset(static_cast<FrameBuffersRecord*>(this), 0, sizeof(FrameBuffersRecord));
}

OFrameBuffers::~OFrameBuffers()
{
    Free();
}

bool OFrameBuffers::Allocate(uint32_t bitmapBits, uint32_t depth, uint32_t maxWidth, uint32_t maxHeight)
{
    // Four extra rows leave room for the service rows that "usb" cameras send ahead of the image.
    // A mode too large to hold is refused like one that runs out of memory.
    const uint64_t rows = uint64_t(maxHeight) + FRAME_EXTRA_ROWS;
    uint64_t bufferSize = 0;
    uint64_t neededFrameSize = 0;
    const bool fits = ProductWithin({bitmapBits / 8, rows, maxWidth}, MAX_BUFFER_BYTES, bufferSize) &&
                      ProductWithin({depth / 8, rows, maxWidth}, MAX_BUFFER_BYTES, neededFrameSize);

    if (!fits || bufferSize > streamBufferSize || neededFrameSize > frameSize)
    {
        Free();
        try
        {
            if (!fits)
                throw std::bad_alloc();
            streamBuffer = new uint8_t[size_t(bufferSize)]();
            if (depth == 16)
                displayCopy = new uint8_t[size_t(bufferSize)]();
            frames[0] = new uint8_t[size_t(neededFrameSize)]();
            frames[1] = new uint8_t[size_t(neededFrameSize)]();
        }
        catch (const std::bad_alloc&)
        {
            // What was made stays until the next Free; zero sizes force a fresh attempt.
            streamBufferSize = 0;
            frameSize = 0;
            return false;
        }
        frameCount = 2;
        currentFrame = frames[0];
        streamBufferSize = static_cast<uint32_t>(bufferSize);
        frameSize = static_cast<uint32_t>(neededFrameSize);
        return true;
    }

    if (depth == 8)
    {
        delete[] displayCopy;
        displayCopy = nullptr;
    }
    else if (depth > 8 && !displayCopy)
    {
        try
        {
            displayCopy = new uint8_t[streamBufferSize]();
        }
        catch (const std::bad_alloc&)
        {
            displayCopy = nullptr;   // the picture then shows the stream buffer
        }
    }
    return true;
}

void OFrameBuffers::Free()
{
    if (!streamBuffer)
        return;
    currentFrame = nullptr;
    for (int i = 0; i < FRAME_LIST_CAPACITY && frames[i]; ++i)
    {
        delete[] frames[i];
        frames[i] = nullptr;
    }
    delete[] streamBuffer;
    streamBuffer = nullptr;
    delete[] displayCopy;
    displayCopy = nullptr;
    streamBufferSize = 0;
    frameSize = 0;
}
