#pragma once

#include <cstdint>
#include <vector>

#include "camera/device/DcamApi.h"

// Stream and frame buffers of the video stream. The camera DLL receives addresses
// inside this record, so its layout is fixed: from currentFrame to the end of
// frames it matches the DLL's frame buffer list.
class OFrameBuffers : public FrameBuffersRecord
{
public:
    OFrameBuffers();
    ~OFrameBuffers();
    OFrameBuffers(const OFrameBuffers&) = delete;
    OFrameBuffers& operator=(const OFrameBuffers&) = delete;

    // Sizes the buffers for a mode; existing buffers are kept when they are large enough.
    // False when memory ran out (both stored sizes are then 0).
    bool Allocate(uint32_t bitmapBits, uint32_t depth, uint32_t maxWidth, uint32_t maxHeight);
    void Free();
};

static_assert(sizeof(OFrameBuffers) == sizeof(FrameBuffersRecord), "no data beside the record");

// One frame as the picture window draws it: the display header (with its palette) and the pixels it
// describes, copied together under the frame lock, so that the drawing needs no lock of the buffers
// and a mode change cannot pull the header or the pixels from under it.
class ODisplayFrame
{
public:
    ODisplayFrame() : m_valid(false) {}

    // Copies the header and the bytes of the image it describes, rows padded to whole DWORDs. False,
    // keeping nothing, when pixels holds fewer bytes than that or memory ran out.
    bool Take(const BITMAPINFO* info, const uint8_t* pixels, uint32_t pixelBytes);

    // Null until a Take succeeds.
    const BITMAPINFO* Info() const { return m_valid ? reinterpret_cast<const BITMAPINFO*>(m_info.data()) : nullptr; }
    const void* Pixels() const { return m_valid ? m_pixels.data() : nullptr; }
    // The header's, so that the drawing and its pixels always agree.
    int Width() const { return m_valid ? Info()->bmiHeader.biWidth : 0; }
    int Height() const { return m_valid ? Info()->bmiHeader.biHeight : 0; }

private:
    std::vector<uint8_t> m_info;
    std::vector<uint8_t> m_pixels;
    bool m_valid;
};
