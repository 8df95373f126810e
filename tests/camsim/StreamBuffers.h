// Stream buffers as the camera manager sizes them for a mode: (maximum height + 4) rows.
#pragma once

#include "camera/device/DcamApi.h"

#include <cstdint>
#include <cstring>
#include <vector>

struct StreamBuffers {
    std::vector<uint8_t> bitmap, frame0, frame1;
    FrameBuffersRecord record;
    StreamParams params;
    HANDLE event;

    StreamBuffers(const VideoModeInfo& mode, HANDLE frameEvent) : event(frameEvent)
    {
        const uint32_t rows = mode.maxHeight + 4u;
        bitmap.assign(mode.bitmapBits / 8 * rows * mode.maxWidth, 0);
        frame0.assign(mode.depth / 8 * rows * mode.maxWidth, 0);
        frame1 = frame0;
        std::memset(&record, 0, sizeof(record));
        record.streamBuffer = bitmap.data();
        record.frames[0] = frame0.data();
        record.frames[1] = frame1.data();
        record.frameCount = 2;
        record.currentFrame = frame0.data();
        record.streamBufferSize = static_cast<uint32_t>(bitmap.size());
        record.frameSize = static_cast<uint32_t>(frame0.size());
        std::memset(&params, 0, sizeof(params));
        params.streamBuffer = bitmap.data();
        params.frameReadyEvent = event;
        params.currentFrameField = &record.currentFrame;
    }
    void Fill(uint8_t value)
    {
        std::memset(bitmap.data(), value, bitmap.size());
        std::memset(frame0.data(), value, frame0.size());
        std::memset(frame1.data(), value, frame1.size());
    }
};
