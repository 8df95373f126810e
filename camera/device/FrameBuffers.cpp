/*
 * Owns the stream buffer, the display copy for 16-bit modes and two frame buffers, all held in the
 * FrameBuffersRecord fields the camera DLL reads. Allocate frees everything and makes new zeroed
 * buffers when the mode's sizes can't be computed or exceed the stored ones. Otherwise it keeps
 * the buffers and only drops or adds the display copy to suit the depth. ODisplayFrame::Take
 * copies a DIB header, with its palette, and the pixels it describes into vectors that are reused
 * from frame to frame.
 */
#include "camera/device/FrameBuffers.h"

#include "camera/device/BufferBytes.h"

#include <cstring>
#include <new>

OFrameBuffers::OFrameBuffers()
{
    // Only the record part is zeroed: null pointers and zero sizes are the empty state that Free
    // and Allocate start from.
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
    uint64_t bufferSize = 0;
    uint64_t neededFrameSize = 0;
    const bool fits = StreamBitmapBytes(bitmapBits, maxWidth, maxHeight, bufferSize) &&
                      StreamFrameBytes(depth, maxWidth, maxHeight, neededFrameSize);

    // Buffers are reused only when both fit, so switching to a smaller mode allocates nothing.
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
            // frameCount, currentFrame and the sizes below are set only after every allocation
            // succeeded.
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

    // An 8-bit mode needs no display copy.
    if (depth == 8)
    {
        delete[] displayCopy;
        displayCopy = nullptr;
    }
    else if (depth > 8 && !displayCopy)
    {
        try
        {
            // Sized to the stored stream buffer size, which is the size Publish compares the
            // converted image against.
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
    // A null stream buffer is taken to mean nothing is allocated.
    if (!streamBuffer)
        return;
    currentFrame = nullptr;
    // Stops at the first null slot.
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

bool ODisplayFrame::Take(const BITMAPINFO* info, const uint8_t* pixels, uint32_t pixelBytes)
{
    m_valid = false;
    if (!info || !pixels)
        return false;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    // A width or height that is not positive counts as 0, so nothing is copied for it.
    const uint64_t width = header.biWidth > 0 ? uint64_t(header.biWidth) : 0;
    const uint64_t height = header.biHeight > 0 ? uint64_t(header.biHeight) : 0;
    // Rounds each row up to whole DWORDs: width 638 at 8 bits gives (5104+31)/32*4 = 640 bytes.
    const uint64_t stride = (width * header.biBitCount + 31) / 32 * 4;
    const uint64_t imageBytes = stride * height;
    if (imageBytes > pixelBytes)
        return false;
    // The header plus biClrUsed palette entries; with biClrUsed 0 only the header is copied.
    const size_t infoBytes = header.biSize + sizeof(RGBQUAD) * size_t(header.biClrUsed);
    try
    {
        // Same sizes as the frame before: nothing is allocated.
        m_info.resize(infoBytes);
        m_pixels.resize(size_t(imageBytes));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    std::memcpy(m_info.data(), info, infoBytes);
    // An empty image copies no pixels.
    if (imageBytes)
        std::memcpy(m_pixels.data(), pixels, size_t(imageBytes));
    m_valid = true;
    return true;
}
