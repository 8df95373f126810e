#pragma once

#include <cstdint>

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
