#include "camera/device/FrameBuffers.h"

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
    const uint32_t rows = maxHeight + FRAME_EXTRA_ROWS;
    const uint32_t bufferSize = bitmapBits / 8 * rows * maxWidth;
    const uint32_t neededFrameSize = depth / 8 * rows * maxWidth;

    if (bufferSize > streamBufferSize || neededFrameSize > frameSize)
    {
        Free();
        try
        {
            streamBuffer = new uint8_t[bufferSize]();
            if (depth == 16)
                displayCopy = new uint8_t[bufferSize]();
            frames[0] = new uint8_t[neededFrameSize]();
            frames[1] = new uint8_t[neededFrameSize]();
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
        streamBufferSize = bufferSize;
        frameSize = neededFrameSize;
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
