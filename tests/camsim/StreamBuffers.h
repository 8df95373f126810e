// Stream buffers as the camera manager sizes them for a mode (camera/device/BufferBytes.h): (maximum
// height + 4) rows, the bitmap's rows padded to four bytes. Each buffer is followed by a guard that the
// DLL must never write.
#pragma once

#include "camera/device/BufferBytes.h"
#include "camera/device/DcamApi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

struct StreamBuffers {
    // Room behind each buffer to catch a DLL that writes past it, without touching the heap beyond.
    static constexpr size_t kGuardBytes = 64 * 1024;
    static constexpr uint8_t kGuard = 0x5A;

    std::vector<uint8_t> bitmap, frame0, frame1;  // the sizes the record states, then the guard
    size_t bitmapBytes = 0, frameBytes = 0;
    FrameBuffersRecord record;
    StreamParams params;
    HANDLE event;

    StreamBuffers(const VideoModeInfo& mode, HANDLE frameEvent) : event(frameEvent)
    {
        uint64_t bytes = 0;
        StreamBitmapBytes(mode.bitmapBits, mode.maxWidth, mode.maxHeight, bytes);
        bitmapBytes = static_cast<size_t>(bytes);
        StreamFrameBytes(mode.depth, mode.maxWidth, mode.maxHeight, bytes);
        frameBytes = static_cast<size_t>(bytes);
        bitmap.assign(bitmapBytes + kGuardBytes, kGuard);
        frame0.assign(frameBytes + kGuardBytes, kGuard);
        frame1 = frame0;
        Fill(0);
        std::memset(&record, 0, sizeof(record));
        record.streamBuffer = bitmap.data();
        record.frames[0] = frame0.data();
        record.frames[1] = frame1.data();
        record.frameCount = 2;
        record.currentFrame = frame0.data();
        record.streamBufferSize = static_cast<uint32_t>(bitmapBytes);
        record.frameSize = static_cast<uint32_t>(frameBytes);
        std::memset(&params, 0, sizeof(params));
        params.streamBuffer = bitmap.data();
        params.frameReadyEvent = event;
        params.currentFrameField = &record.currentFrame;
    }
    // Fills the buffers, not their guards.
    void Fill(uint8_t value)
    {
        std::memset(bitmap.data(), value, bitmapBytes);
        std::memset(frame0.data(), value, frameBytes);
        std::memset(frame1.data(), value, frameBytes);
    }
    // True while nothing was written into any guard.
    bool GuardsIntact() const
    {
        const auto intact = [](const std::vector<uint8_t>& buffer, size_t bytes) {
            return std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(bytes), buffer.end(),
                               [](uint8_t b) { return b == kGuard; });
        };
        return intact(bitmap, bitmapBytes) && intact(frame0, frameBytes) && intact(frame1, frameBytes);
    }
};
