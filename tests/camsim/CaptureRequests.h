// Locked-capture requests built the way the camera manager builds them: 59 DAC values spread over
// the range of feature 0x804, the DAC table, and buffers preset to the manager's fill bytes.
#pragma once

#include "camera/device/DacSeriesTable.h"
#include "camera/device/DcamApi.h"

#include <cstring>
#include <memory>
#include <vector>

constexpr int kDacSteps = DAC_SERIES_FRAMES;

struct DacPlan {
    std::vector<uint16_t> values;  // value of frame i
    uint16_t table[DAC_TABLE_ENTRIES];
};

inline DacPlan MakeDacPlan(uint32_t contrastInquiry, bool usb)
{
    const DacSeriesTable series = MakeDacSeriesTable(contrastInquiry, usb);
    DacPlan plan;
    plan.values.assign(series.values, series.values + kDacSteps);
    std::memcpy(plan.table, series.entries, sizeof(plan.table));
    return plan;
}

// LockFramesEx request: frame buffers of (H + 4) rows preset to 0x7E, one-row service buffers.
struct UsbRequest {
    uint32_t rowBytes = 0;
    std::vector<std::vector<uint8_t>> frames, services;
    std::vector<uint8_t*> serviceList;
    FrameBufferList list;
    FrameSequenceInfo sequence;
    FrameLockRequestEx request;

    UsbRequest(uint32_t width, uint32_t height, uint32_t bufferBits, bool notColour, uint32_t additionalFrames = 20)
    {
        rowBytes = width * bufferBits / 8;
        std::memset(&list, 0, sizeof(list));
        std::memset(&sequence, 0, sizeof(sequence));
        std::memset(&request, 0, sizeof(request));
        for (int i = 0; i < kDacSteps; ++i) {
            frames.emplace_back((height + 4) * rowBytes, 0x7E);
            services.emplace_back(rowBytes, 0);
        }
        for (int i = 0; i < kDacSteps; ++i) {
            list.frames[i] = frames[i].data();
            serviceList.push_back(services[i].data());
        }
        list.firstFrame = frames[0].data();
        list.count = kDacSteps;
        sequence.sequenceMode = 1;
        sequence.count = kDacSteps;
        sequence.additionalFrames = additionalFrames;
        sequence.serviceEnabled = 1;
        sequence.serviceBuffers = serviceList.data();
        request.count = kDacSteps;
        request.notColour = notColour ? 1 : 0;
        request.frames = &list;
        request.sequence = &sequence;
    }
    const uint8_t* Image(int i) const { return frames[i].data() + 2 * rowBytes; }
    FrameServiceRecord Record(int i) const
    {
        FrameServiceRecord r;
        std::memcpy(&r, services[i].data(), sizeof(r));
        return r;
    }
};

// LockFrames request: a leading frame and one per DAC value, W x H x b / 8 bytes preset to 3.
struct OtherRequest {
    std::vector<std::vector<uint8_t>> frames;
    std::vector<uint8_t*> pointers;
    FrameLockRequest request;

    OtherRequest(uint32_t width, uint32_t height, uint32_t bufferBits, uint32_t mode)
    {
        for (int i = 0; i <= kDacSteps; ++i)
            frames.emplace_back(width * height * bufferBits / 8, 3);
        for (auto& f : frames)
            pointers.push_back(f.data());
        std::memset(&request, 0, sizeof(request));
        request.FrameWidth = width;
        request.FrameHeight = height;
        request.mode = mode;
        request.NumberFrames = kDacSteps + 1;
        request.Timeout = (kDacSteps + 1) * 10000;
        request.buffers = pointers.data();
    }
    const uint8_t* Image(int i) const { return frames[i + 1].data(); }  // frame of DAC value i
};
