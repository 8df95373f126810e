// DAC-stepped capture: the camera steps its DAC through 59 values, one per frame, in one locked call.
#include "camera/device/CameraManager.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "camera/device/CameraTiming.h"
#include "camera/device/CapturedImageData.h"
#include "camera/device/LogWriter.h"
#include "camera/device/ManagerOperation.h"

namespace
{
const int kDacCount = 59;
const uint32_t kLockTimeoutPerFrameMs = 10000;
const int kNonUsbDelayOffset = 1100;
const uint8_t kUsbFill = 0x7E;
const uint8_t kOtherFill = 3;

// Copies width x height pixels of pixelBytes each, mirrored as asked; rows have no gap.
void CopyPixels(const uint8_t* source, uint8_t* destination, uint32_t width, uint32_t height, size_t pixelBytes,
                bool flipVertical, bool flipHorizontal)
{
    if (width == 0 || height == 0)
        return;
    const size_t rowBytes = width * pixelBytes;
    if (!flipVertical && !flipHorizontal)
    {
        std::memcpy(destination, source, rowBytes * height);
        return;
    }
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint8_t* sourceRow = source + (flipVertical ? height - 1 - y : y) * rowBytes;
        uint8_t* destinationRow = destination + y * rowBytes;
        if (!flipHorizontal)
        {
            std::memcpy(destinationRow, sourceRow, rowBytes);
            continue;
        }
        for (uint32_t x = 0; x < width; ++x)
            std::memcpy(destinationRow + x * pixelBytes, sourceRow + (width - 1 - x) * pixelBytes, pixelBytes);
    }
}

// The image set is the caller's: one that cannot hold the series, whether it says so or throws
// (a 32-bit process runs out of room for large frames), refuses it alike.
bool InitImageSet(ICapturedImageData* images, bool colour, int bytesPerSample, int bitsPerSample, int width,
                  int height)
{
    if (!images)
        return false;
    try
    {
        return images->Init(colour, bytesPerSample, bitsPerSample, width, height, kDacCount);
    }
    catch (...)
    {
        return false;
    }
}
}

void OCameraManager::CopyFrame16(const void* source, uint8_t* destination, uint32_t width, uint32_t height,
                                 bool invertVertical)
{
    CopyPixels(static_cast<const uint8_t*>(source), destination, width, height, 2, m_flipVertical != invertVertical,
               m_flipHorizontal);
}

void OCameraManager::CopyFrame(const void* source, uint8_t* destination, uint32_t width, uint32_t height, bool colour,
                               bool invertVertical)
{
    CopyPixels(static_cast<const uint8_t*>(source), destination, width, height, colour ? 3 : 1,
               m_flipVertical != invertVertical, m_flipHorizontal);
}

int OCameraManager::CaptureImageDAC(ICapturedImageData* images, const void*, std::vector<uint32_t>* dacValues,
                                    int delay, int additionalFrames, ILogWriter* log)
{
    // The frames are handled inside the series; what is left to fail for lack of memory (the log's text,
    // the DAC list) must not leave the camera triggered or the exception to the caller either.
    bool triggerOn = false;
    try
    {
        return CaptureSeries(images, dacValues, delay, additionalFrames, log, triggerOn);
    }
    catch (const std::bad_alloc&)
    {
        if (triggerOn)
            CallSetOnOffFeature(CurrentSlot(), DCAM_FEATURE_TRIGGER, 0);
        return 1;
    }
}

int OCameraManager::CaptureSeries(ICapturedImageData* images, std::vector<uint32_t>* dacValues, int delay,
                                  int additionalFrames, ILogWriter* log, bool& triggerOn)
{
    // The capture keeps the current entry's block throughout: no list refresh may run inside it.
    const OManagerOperation operation;
    // Progress lines carry a time stamp; detail lines do not.
    auto stamped = [log]() -> ILogWriter* { return log ? &log->TimeStamp(0) : nullptr; };
    if (ILogWriter* w = stamped())
        w->WriteString("OCameraManager::CaptureImageDAC\n");

    // A mode index outside the block counts as no usable camera.
    if (!IsCurrentCameraInitialized() || !CurrentMode())
        return 1;
    std::vector<uint32_t> ownDacValues;
    if (!dacValues)
        dacValues = &ownDacValues;

    const char* name = CurrentSlot();
    const CameraParams& params = *m_cameras[m_currentIndex].params;
    const VideoModeInfo* mode = CurrentMode();
    const bool usb = m_interfaceType == 1;

    // Exposure of the locked frames.
    uint32_t exposure = 0;
    uint32_t shutterMax = 0;
    const uint32_t* shutter = FindFeatureInquiry(DCAM_FEATURE_SHUTTER);
    if (shutter && DcamInquiryPresent(*shutter))
    {
        shutterMax = DcamInquiryMax(*shutter);
        CallGetCameraFeature(name, DCAM_FEATURE_SHUTTER, &exposure);
        if (!usb)
            exposure = shutterMax - exposure;
    }
    const uint32_t* frameExposure = FindFeatureInquiry(DCAM_FEATURE_FRAME_EXPOSURE);
    const bool hasFrameExposure = frameExposure && DcamInquiryPresent(*frameExposure);
    if (hasFrameExposure)
    {
        uint32_t frames = 0;
        CallGetCameraFeature(name, DCAM_FEATURE_FRAME_EXPOSURE, &frames);
        exposure += shutterMax * frames;
    }

    const bool wasStreaming = m_streaming;
    if (wasStreaming)
    {
        if (ILogWriter* w = stamped())
            w->WriteString("\tVideo stream was run. Stop the stream.\n");
        if (m_pauseMs != 0)
            OCameraTiming::Sleep(m_pauseMs);
        StopStream();
        OCameraTiming::Sleep(500);
        if (ILogWriter* w = stamped())
            w->WriteString("\tVideo stream has been stopped\n");
    }

    CallSetCameraFeature(name, DCAM_REGISTER_EXPOSURE, exposure);
    CallSetCameraFeature(name, DCAM_REGISTER_TRIGGER_DELAY,
                         static_cast<uint32_t>(usb ? delay : delay + kNonUsbDelayOffset));
    if (ILogWriter* w = stamped())
        w->WriteString("\tTrigger mode parameters has been set\n");
    CallSetOnOffFeature(name, DCAM_FEATURE_TRIGGER, 1);
    triggerOn = true;
    if (ILogWriter* w = stamped())
        w->WriteString("\tTrigger mode has been switched on\n");
    m_effectiveDepth = GetEffectiveDepth();

    if (log)
    {
        log->WriteString("\tCamera Name: ").WriteString(m_currentName).WriteString("\n");
        log->WriteString("\tCamera Model Name: ")
            .WriteString(std::string(params.modelName, strnlen(params.modelName, CAMERA_MODEL_NAME_SIZE)))
            .WriteString("\n");
        log->WriteString("\tCamera Parameters: \n\t\tbit count bitmap: ")
            .WriteInt(static_cast<int>(mode->bitmapBits))
            .WriteString("\n\t\tbit count camera: ")
            .WriteInt(static_cast<int>(mode->depth))
            .WriteString("\n");
    }

    // The DAC values spread over the range of 0x804; the range's minimum is not added.
    if (ILogWriter* w = stamped())
        w->WriteString("\tDACDistributeToFullRange mode\n");
    dacValues->assign(kDacCount, 0);
    const uint32_t rangeWord = *FindFeatureInquiry(DCAM_FEATURE_CONTRAST);
    const int range = static_cast<int>(DcamInquiryMax(rangeWord)) - static_cast<int>(DcamInquiryMin(rangeWord));
    const int step = range / (kDacCount - 1);
    const int offset = range % (kDacCount - 1) / 2;
    uint16_t table[DAC_TABLE_ENTRIES] = {};
    const int first = usb ? 0 : 1;
    for (int i = 0; i < kDacCount; ++i)
    {
        const uint16_t value = static_cast<uint16_t>(offset + i * step);
        table[first + i] = value;
        (*dacValues)[i] = value;
    }
    if (!usb)
        table[0] = table[1];   // the leading frame's value
    for (int k = first + kDacCount; k < DAC_TABLE_ENTRIES; ++k)
        table[k] = static_cast<uint16_t>(k);
    CallUpdateDACTable(name, table, DAC_TABLE_BYTES);
    OCameraTiming::Sleep(500);
    if (ILogWriter* w = stamped())
        w->WriteString("\tTrigger mode, exposure and delay time has been set\n");

    const uint32_t width = GetImageWidth();
    const uint32_t height = GetImageHeight();
    const uint32_t bufferBits = GetBufferBitsPerPixel();
    std::vector<std::vector<uint8_t>> frameBuffers;
    std::vector<const uint8_t*> imageAddresses;

    bool ok = false;
    bool outOfMemory = false;
    bool invertVertical = false;
    int result = 0;
    // A large mode may not fit 59 frames into the process: the capture then fails like a failed
    // lock, and the trigger still goes off below.
    try
    {
        frameBuffers.resize(kDacCount);
        imageAddresses.assign(kDacCount, nullptr);
        if (ILogWriter* w = stamped())
            w->WriteString("\tCreated place for ").WriteInt(kDacCount).WriteString(" buffers\n");

        if (usb)
        {
            const uint32_t frameBytes = (height + FRAME_EXTRA_ROWS) * width * bufferBits / 8;
            const uint32_t rowBytes = width * bufferBits / 8;
            // Room for at least the record header and two parameters, whatever the row size.
            const size_t serviceBytes = std::max<size_t>(rowBytes, sizeof(FrameServiceRecord));
            std::vector<std::vector<uint8_t>> serviceBuffers(kDacCount);
            std::vector<uint8_t*> serviceAddresses(kDacCount);
            FrameBufferList list;
            std::memset(&list, 0, sizeof list);
            for (int i = 0; i < kDacCount; ++i)
            {
                frameBuffers[i].assign(frameBytes, kUsbFill);
                imageAddresses[i] = frameBuffers[i].data() + width * bufferBits / 4;
                list.frames[i] = frameBuffers[i].data();
                serviceBuffers[i].assign(serviceBytes, 0);
                serviceAddresses[i] = serviceBuffers[i].data();
            }
            list.firstFrame = frameBuffers[0].data();
            list.count = kDacCount;

            FrameSequenceInfo sequence;
            std::memset(&sequence, 0, sizeof sequence);
            sequence.sequenceMode = 1;
            sequence.count = kDacCount;
            sequence.additionalFrames = static_cast<uint32_t>(additionalFrames);
            sequence.serviceEnabled = 1;
            sequence.serviceBuffers = serviceAddresses.data();

            FrameLockRequestEx request;
            std::memset(&request, 0, sizeof request);
            request.count = kDacCount;
            request.notColour = GetBitmapBitsPerPixel() / 8 != 3 ? 1 : 0;
            request.frames = &list;
            request.sequence = &sequence;

            if (ILogWriter* w = stamped())
                w->WriteString("Additional frames was set to: ").WriteInt(additionalFrames).WriteString("\n");
            const int lockResult = CallLockFramesEx(name, &request);
            ok = lockResult == 0;
            if (ILogWriter* w = stamped())
                w->WriteString("LockFramesEx returned: ").WriteInt(lockResult).WriteString("\n");

            // Parameters that fit the service buffer; a larger count is not read past its end.
            const int readableParams = static_cast<int>((serviceBytes - FRAME_SERVICE_HEADER_SIZE) / 4);
            if (ok && log)
            {
                const uint32_t fields[4] = {request.ulFrameWidth, request.ulFrameHeight, request.ulBitPerPixel,
                                            request.ulFilterNumber};
                const char* const labels[4] = {"ulFrameWidth: ", "ulFrameHeight: ", "ulBitPerPixel: ",
                                               "ulFilterNumber: "};
                for (int f = 0; f < 4; ++f)
                    log->WriteString("\t").WriteString(labels[f]).WriteInt(static_cast<int>(fields[f]))
                        .WriteString("\n");
                for (int j = 0; j < kDacCount; ++j)
                {
                    const uint8_t* record = serviceAddresses[j];
                    int16_t marker = 0;
                    int16_t count = 0;
                    std::memcpy(&marker, record, 2);
                    std::memcpy(&count, record + 2, 2);
                    log->WriteString("\t").WriteString("DAC value of ").WriteInt(j).WriteString(" frame was ")
                        .WriteInt(table[j]).WriteString(", returned service data is\n");
                    log->WriteString("\t\t").WriteString("Service data marker for ").WriteInt(j)
                        .WriteString(" frame: ").WriteHex(marker).WriteString("\n");
                    log->WriteString("\t\t").WriteString("Number of parameters: ").WriteInt(count).WriteString("\n");
                    for (int k = 0; k < std::min<int>(count, readableParams); ++k)
                    {
                        int32_t parameter = 0;
                        std::memcpy(&parameter, record + FRAME_SERVICE_HEADER_SIZE + 4 * k, 4);
                        log->WriteString("\t\t").WriteString("Parameter").WriteInt(k).WriteString(": ")
                            .WriteInt(parameter).WriteString("\n");
                    }
                }
            }
            if (ok)
            {
                for (int j = 0; j < kDacCount; ++j)
                {
                    FrameServiceRecord record;
                    std::memcpy(&record, serviceAddresses[j], sizeof record);
                    if (record.paramCount != 2)
                        continue;
                    if (result == 0 && (record.params[0] != j || static_cast<int32_t>(table[j]) != record.params[1]))
                        result = 2;
                    (*dacValues)[j] = static_cast<uint32_t>(record.params[1]);
                }
            }
            invertVertical = request.notColour != 0;
        }
        else
        {
            const uint32_t frameBytes = width * height * bufferBits / 8;
            std::vector<uint8_t> leading(frameBytes, kOtherFill);
            std::vector<uint8_t*> addresses(kDacCount + 1);
            addresses[0] = leading.data();
            for (int i = 0; i < kDacCount; ++i)
            {
                frameBuffers[i].assign(frameBytes, kOtherFill);
                addresses[i + 1] = frameBuffers[i].data();
                imageAddresses[i] = frameBuffers[i].data();
            }
            if (ILogWriter* w = stamped())
                w->WriteString("\tEach buffer holds ").WriteInt(static_cast<int>(frameBytes)).WriteString(" bytes\n");
            if (ILogWriter* w = stamped())
                w->WriteString("\tEach pixel requires ").WriteInt(static_cast<int>(bufferBits)).WriteString(" bits\n");

            FrameLockRequest request;
            std::memset(&request, 0, sizeof request);
            request.FrameWidth = width;
            request.FrameHeight = height;
            request.mode = params.currentMode;
            request.NumberFrames = kDacCount + 1;
            request.Timeout = request.NumberFrames * kLockTimeoutPerFrameMs;
            request.buffers = addresses.data();
            if (ILogWriter* w = stamped())
                w->WriteString("Camera data structure info\n\tFrameHeight: ").WriteInt(static_cast<int>(height))
                    .WriteString("\n").WriteString("\tFrameWidth: ").WriteInt(static_cast<int>(width))
                    .WriteString("\n").WriteString("\tNumberFrames: ").WriteInt(static_cast<int>(request.NumberFrames))
                    .WriteString("\n").WriteString("\tTimeout: ").WriteInt(static_cast<int>(request.Timeout))
                    .WriteString("\n");
            if (hasFrameExposure)
            {
                uint32_t frames = 0;
                CallGetCameraFeature(name, DCAM_FEATURE_FRAME_EXPOSURE, &frames);
                request.Timeout *= frames + 1;
            }
            if (ILogWriter* w = stamped())
                w->WriteString("\tLockFrames called\n");
            OCameraTiming::Sleep(1000);
            ok = CallLockFrames(name, &request) != 0;
            std::vector<uint8_t>().swap(leading);
            invertVertical = false;
        }
    }
    catch (const std::bad_alloc&)
    {
        ok = false;
        outOfMemory = true;
        std::vector<std::vector<uint8_t>>().swap(frameBuffers);
    }

    CallSetOnOffFeature(name, DCAM_FEATURE_TRIGGER, 0);
    triggerOn = false;
    if (!ok)
    {
        if (outOfMemory)
        {
            if (ILogWriter* w = stamped())
                w->WriteString("\tNot enough memory for the frame buffers\n");
        }
        if (ILogWriter* w = stamped())
            w->WriteString("\tLockFrames failed\n");
        return 1;
    }

    if (ILogWriter* w = stamped())
        w->WriteString("\tSetup image parameters\n");
    if (!InitImageSet(images, IsColourMode(), static_cast<int>(bufferBits / 8), GetEffectiveDepth(),
                      static_cast<int>(width), static_cast<int>(height)))
        return 3;
    if (ILogWriter* w = stamped())
        w->WriteString("\tNumber of image buffers is ").WriteInt(images->GetCount()).WriteString("\n");
    if (bufferBits == 16)
    {
        if (ILogWriter* w = stamped())
            w->WriteString("\t Size of unsigned short is ").WriteInt(2).WriteString("\n");
    }

    // Only the 59 captured frames exist, whatever count the set reports.
    const int copies = std::min(images->GetCount(), kDacCount);
    for (int j = 0; j < copies; ++j)
    {
        uint8_t* destination = images->GetImage(j);
        if (!destination)
            continue;
        if (bufferBits == 16)
            CopyFrame16(imageAddresses[j], destination, width, height, invertVertical);
        else
            CopyFrame(imageAddresses[j], destination, width, height, IsColourMode(), invertVertical);
    }

    if (wasStreaming)
    {
        if (m_pauseMs != 0)
            OCameraTiming::Sleep(m_pauseMs);
        StartStream();
        if (ILogWriter* w = stamped())
            w->WriteString("\tStream has been restored\n");
        if (m_pauseMs != 0)
            OCameraTiming::Sleep(m_pauseMs);
    }
    return result;
}
