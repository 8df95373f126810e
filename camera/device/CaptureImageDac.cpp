// DAC-stepped capture: the camera steps its DAC through 59 values, one per frame, in one locked call.
#include "camera/device/CameraManager.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "camera/device/BufferBytes.h"
#include "camera/device/CameraTiming.h"
#include "camera/device/CaptureBuffer.h"
#include "camera/device/CapturedImageData.h"
#include "camera/device/DacSeriesTable.h"
#include "camera/device/LogWriter.h"
#include "camera/device/ManagerOperation.h"

namespace
{
const int kDacCount = DAC_SERIES_FRAMES;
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
// (a 32-bit process runs out of room for large frames), refuses it alike. Its blocks may come one
// at a time, as the capture's own frames go.
bool InitImageSet(ICapturedImageData* images, bool colour, int bytesPerSample, int bitsPerSample, int width,
                  int height)
{
    if (!images)
        return false;
    try
    {
        return images->InitDeferred(colour, bytesPerSample, bitsPerSample, width, height, kDacCount);
    }
    catch (...)
    {
        return false;
    }
}

bool MakeImage(ICapturedImageData* images, int index)
{
    try
    {
        return images->MakeImage(index);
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
        return CAPTURE_OUT_OF_MEMORY;
    }
}

namespace
{
// One DAC-stepped capture of the current camera: the state its steps share, each step a member,
// taken in the order of CaptureSeries.
class ODacSeriesCapture
{
public:
    ODacSeriesCapture(OCameraManager& manager, const char* name, ILogWriter* log)
        : m_manager(manager), m_name(name), m_log(log), m_usb(manager.m_interfaceType == 1),
          m_width(manager.GetImageWidth()), m_height(manager.GetImageHeight()),
          m_bufferBits(manager.GetBufferBitsPerPixel()), m_table()
    {
    }

    // Progress lines carry a time stamp; detail lines do not.
    ILogWriter* Stamped() const { return m_log ? &m_log->TimeStamp(0) : nullptr; }

    // Exposure of the locked frames: the shutter (counted down on cameras other than "usb") plus whole
    // shutter spans for the frame exposure.
    uint32_t ReadLockedExposure()
    {
        uint32_t exposure = 0;
        uint32_t shutterMax = 0;
        const uint32_t* shutter = m_manager.FindFeatureInquiry(DCAM_FEATURE_SHUTTER);
        if (shutter && DcamInquiryPresent(*shutter))
        {
            shutterMax = DcamInquiryMax(*shutter);
            m_manager.CallGetCameraFeature(m_name, DCAM_FEATURE_SHUTTER, &exposure);
            if (!m_usb)
                exposure = shutterMax - exposure;
        }
        if (HasFrameExposure())
            exposure += shutterMax * ReadFrameExposure();
        return exposure;
    }

    // True when a running stream was stopped, to be restored after a capture whose frames arrived.
    bool StopRunningStream()
    {
        if (!m_manager.m_streaming)
            return false;
        if (ILogWriter* w = Stamped())
            w->WriteString("\tVideo stream was run. Stop the stream.\n");
        if (m_manager.m_pauseMs != 0)
            OCameraTiming::Sleep(m_manager.m_pauseMs);
        m_manager.StopStream();
        OCameraTiming::Sleep(500);
        if (ILogWriter* w = Stamped())
            w->WriteString("\tVideo stream has been stopped\n");
        return true;
    }

    void SwitchTriggerOn(uint32_t exposure, int delay, bool& triggerOn)
    {
        m_manager.CallSetCameraFeature(m_name, DCAM_REGISTER_EXPOSURE, exposure);
        m_manager.CallSetCameraFeature(m_name, DCAM_REGISTER_TRIGGER_DELAY,
                                       static_cast<uint32_t>(m_usb ? delay : delay + kNonUsbDelayOffset));
        if (ILogWriter* w = Stamped())
            w->WriteString("\tTrigger mode parameters has been set\n");
        m_manager.CallSetOnOffFeature(m_name, DCAM_FEATURE_TRIGGER, 1);
        triggerOn = true;
        if (ILogWriter* w = Stamped())
            w->WriteString("\tTrigger mode has been switched on\n");
        m_manager.m_effectiveDepth = m_manager.GetEffectiveDepth();
    }

    void SwitchTriggerOff(bool& triggerOn)
    {
        m_manager.CallSetOnOffFeature(m_name, DCAM_FEATURE_TRIGGER, 0);
        triggerOn = false;
    }

    void LogCameraDescription(const CameraParams& params, const VideoModeInfo& mode) const
    {
        if (!m_log)
            return;
        m_log->WriteString("\tCamera Name: ").WriteString(m_manager.m_currentName).WriteString("\n");
        m_log->WriteString("\tCamera Model Name: ")
            .WriteString(std::string(params.modelName, strnlen(params.modelName, CAMERA_MODEL_NAME_SIZE)))
            .WriteString("\n");
        m_log->WriteString("\tCamera Parameters: \n\t\tbit count bitmap: ")
            .WriteInt(static_cast<int>(mode.bitmapBits))
            .WriteString("\n\t\tbit count camera: ")
            .WriteInt(static_cast<int>(mode.depth))
            .WriteString("\n");
    }

    // The DAC values spread over the range of 0x804 go to the camera and, until the service records
    // say otherwise, to the caller.
    void LoadDacTable(std::vector<uint32_t>& dacValues)
    {
        if (ILogWriter* w = Stamped())
            w->WriteString("\tDACDistributeToFullRange mode\n");
        dacValues.assign(kDacCount, 0);
        m_table = MakeDacSeriesTable(*m_manager.FindFeatureInquiry(DCAM_FEATURE_CONTRAST), m_usb);
        std::copy(m_table.values, m_table.values + kDacCount, dacValues.begin());
        m_manager.CallUpdateDACTable(m_name, m_table.entries, DAC_TABLE_BYTES);
        OCameraTiming::Sleep(500);
        if (ILogWriter* w = Stamped())
            w->WriteString("\tTrigger mode, exposure and delay time has been set\n");
    }

    // The locked call on the camera's interface into buffers made for it; false when it failed.
    // Throws std::bad_alloc when the buffers do not fit.
    bool CaptureFrames(int additionalFrames, const CameraParams& params, std::vector<uint32_t>& dacValues,
                       int& result)
    {
        m_frames.resize(kDacCount);
        if (ILogWriter* w = Stamped())
            w->WriteString("\tCreated place for ").WriteInt(kDacCount).WriteString(" buffers\n");
        if (m_usb)
        {
            AllocateUsbBuffers();
            if (!LockUsbFrames(additionalFrames))
                return false;
            LogServiceRecords();
            result = CheckServiceRecords(dacValues);
            return true;
        }
        OCaptureBuffer leading;
        AllocateOtherBuffers(leading);
        return LockOtherFrames(params, leading);
    }

    void FreeFrames()
    {
        m_frames.clear();
        m_services.clear();
    }

    // Every captured frame into the image set, with the window's flips; 3 when the set refuses them.
    // Each frame of the capture goes as soon as it is copied, and the set may make each block just
    // before, so that the two together hold about one series, never two.
    int CopyIntoImageSet(ICapturedImageData* images)
    {
        if (ILogWriter* w = Stamped())
            w->WriteString("\tSetup image parameters\n");
        if (!InitImageSet(images, m_manager.IsColourMode(), static_cast<int>(m_bufferBits / 8),
                          m_manager.GetEffectiveDepth(), static_cast<int>(m_width), static_cast<int>(m_height)))
            return 3;
        if (ILogWriter* w = Stamped())
            w->WriteString("\tNumber of image buffers is ").WriteInt(images->GetCount()).WriteString("\n");
        if (m_bufferBits == 16)
        {
            if (ILogWriter* w = Stamped())
                w->WriteString("\t Size of unsigned short is ").WriteInt(2).WriteString("\n");
        }

        // Only the 59 captured frames exist, whatever count the set reports.
        m_services.clear();
        const int copies = std::min(images->GetCount(), kDacCount);
        for (int j = 0; j < copies; ++j)
        {
            if (!MakeImage(images, j))
                return 3;
            CopyFrameIntoImageSet(j, images->GetImage(j));
            m_frames[j].Release();
        }
        FreeFrames();
        return 0;
    }

    void RestoreStream()
    {
        if (m_manager.m_pauseMs != 0)
            OCameraTiming::Sleep(m_manager.m_pauseMs);
        m_manager.StartStream();
        if (ILogWriter* w = Stamped())
            w->WriteString("\tStream has been restored\n");
        if (m_manager.m_pauseMs != 0)
            OCameraTiming::Sleep(m_manager.m_pauseMs);
    }

private:
    void CopyFrameIntoImageSet(int j, uint8_t* destination)
    {
        if (!destination)
            return;
        const uint8_t* image = m_frames[j].Data() + m_imageOffset;
        if (m_bufferBits == 16)
            m_manager.CopyFrame16(image, destination, m_width, m_height, m_invertVertical);
        else
            m_manager.CopyFrame(image, destination, m_width, m_height, m_manager.IsColourMode(), m_invertVertical);
    }

    bool HasFrameExposure()
    {
        const uint32_t* frameExposure = m_manager.FindFeatureInquiry(DCAM_FEATURE_FRAME_EXPOSURE);
        return frameExposure && DcamInquiryPresent(*frameExposure);
    }

    uint32_t ReadFrameExposure()
    {
        uint32_t frames = 0;
        m_manager.CallGetCameraFeature(m_name, DCAM_FEATURE_FRAME_EXPOSURE, &frames);
        return frames;
    }

    // "usb": frames of four extra rows, the image two rows in, and one service buffer per frame with
    // room for at least the record header and two parameters, whatever the row size. A mode whose
    // series cannot be held fails like one that runs out of memory.
    void AllocateUsbBuffers()
    {
        uint64_t frameBytes = 0;
        uint64_t rowBytes = 0;
        if (!BufferBytes({m_height + uint64_t(FRAME_EXTRA_ROWS), m_width, m_bufferBits}, frameBytes) ||
            !BufferBytes({m_width, m_bufferBits}, rowBytes))
            throw std::bad_alloc();
        m_serviceBytes = static_cast<size_t>(std::max<uint64_t>(rowBytes, sizeof(FrameServiceRecord)));
        uint64_t seriesBytes = 0;
        if (!ProductWithin({uint64_t(kDacCount), frameBytes + m_serviceBytes}, MAX_BUFFER_BYTES, seriesBytes))
            throw std::bad_alloc();
        m_imageOffset = static_cast<size_t>(uint64_t(m_width) * m_bufferBits / 4);
        m_services.resize(kDacCount);
        for (int i = 0; i < kDacCount; ++i)
        {
            m_frames[i].Allocate(static_cast<size_t>(frameBytes), kUsbFill);
            m_services[i].Allocate(m_serviceBytes, 0);
        }
    }

    bool LockUsbFrames(int additionalFrames)
    {
        std::vector<uint8_t*> serviceAddresses(kDacCount);
        FrameBufferList list;
        std::memset(&list, 0, sizeof list);
        for (int i = 0; i < kDacCount; ++i)
        {
            list.frames[i] = m_frames[i].Data();
            serviceAddresses[i] = m_services[i].Data();
        }
        list.firstFrame = m_frames[0].Data();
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
        request.notColour = m_manager.GetBitmapBitsPerPixel() / 8 != 3 ? 1 : 0;
        request.frames = &list;
        request.sequence = &sequence;

        if (ILogWriter* w = Stamped())
            w->WriteString("Additional frames was set to: ").WriteInt(additionalFrames).WriteString("\n");
        const int lockResult = m_manager.CallLockFramesEx(m_name, &request);
        if (ILogWriter* w = Stamped())
            w->WriteString("LockFramesEx returned: ").WriteInt(lockResult).WriteString("\n");
        m_invertVertical = request.notColour != 0;
        if (lockResult != 0)
            return false;
        m_lockedSize[0] = request.ulFrameWidth;
        m_lockedSize[1] = request.ulFrameHeight;
        m_lockedSize[2] = request.ulBitPerPixel;
        m_lockedSize[3] = request.ulFilterNumber;
        return true;
    }

    void LogServiceRecords() const
    {
        if (!m_log)
            return;
        const char* const labels[4] = {"ulFrameWidth: ", "ulFrameHeight: ", "ulBitPerPixel: ", "ulFilterNumber: "};
        for (int f = 0; f < 4; ++f)
            m_log->WriteString("\t").WriteString(labels[f]).WriteInt(static_cast<int>(m_lockedSize[f]))
                .WriteString("\n");
        // Parameters that fit the service buffer; a larger count is not read past its end.
        const int readableParams = static_cast<int>((m_serviceBytes - FRAME_SERVICE_HEADER_SIZE) / 4);
        for (int j = 0; j < kDacCount; ++j)
        {
            const uint8_t* record = m_services[j].Data();
            int16_t marker = 0;
            int16_t count = 0;
            std::memcpy(&marker, record, 2);
            std::memcpy(&count, record + 2, 2);
            m_log->WriteString("\t").WriteString("DAC value of ").WriteInt(j).WriteString(" frame was ")
                .WriteInt(m_table.entries[j]).WriteString(", returned service data is\n");
            m_log->WriteString("\t\t").WriteString("Service data marker for ").WriteInt(j)
                .WriteString(" frame: ").WriteHex(marker).WriteString("\n");
            m_log->WriteString("\t\t").WriteString("Number of parameters: ").WriteInt(count).WriteString("\n");
            for (int k = 0; k < std::min<int>(count, readableParams); ++k)
            {
                int32_t parameter = 0;
                std::memcpy(&parameter, record + FRAME_SERVICE_HEADER_SIZE + 4 * k, 4);
                m_log->WriteString("\t\t").WriteString("Parameter").WriteInt(k).WriteString(": ")
                    .WriteInt(parameter).WriteString("\n");
            }
        }
    }

    // A record of two parameters names its frame and DAC value: the first mismatch gives 2, and the
    // reported value goes to the caller either way.
    int CheckServiceRecords(std::vector<uint32_t>& dacValues) const
    {
        int result = 0;
        for (int j = 0; j < kDacCount; ++j)
        {
            FrameServiceRecord record;
            std::memcpy(&record, m_services[j].Data(), sizeof record);
            if (record.paramCount != 2)
                continue;
            if (result == 0 && (record.params[0] != j || static_cast<int32_t>(m_table.entries[j]) != record.params[1]))
                result = 2;
            dacValues[j] = static_cast<uint32_t>(record.params[1]);
        }
        return result;
    }

    // Others: a leading frame ahead of the series, all of the image's size.
    void AllocateOtherBuffers(OCaptureBuffer& leading)
    {
        uint64_t frameBytes = 0;
        uint64_t seriesBytes = 0;
        if (!BufferBytes({m_width, m_height, m_bufferBits}, frameBytes) ||
            !ProductWithin({uint64_t(kDacCount + 1), frameBytes}, MAX_BUFFER_BYTES, seriesBytes))
            throw std::bad_alloc();
        m_imageOffset = 0;
        leading.Allocate(static_cast<size_t>(frameBytes), kOtherFill);
        for (int i = 0; i < kDacCount; ++i)
            m_frames[i].Allocate(static_cast<size_t>(frameBytes), kOtherFill);
        if (ILogWriter* w = Stamped())
            w->WriteString("\tEach buffer holds ").WriteInt(static_cast<int>(frameBytes)).WriteString(" bytes\n");
        if (ILogWriter* w = Stamped())
            w->WriteString("\tEach pixel requires ").WriteInt(static_cast<int>(m_bufferBits)).WriteString(" bits\n");
    }

    bool LockOtherFrames(const CameraParams& params, OCaptureBuffer& leading)
    {
        std::vector<uint8_t*> addresses(kDacCount + 1);
        addresses[0] = leading.Data();
        for (int i = 0; i < kDacCount; ++i)
            addresses[i + 1] = m_frames[i].Data();

        FrameLockRequest request;
        std::memset(&request, 0, sizeof request);
        request.FrameWidth = m_width;
        request.FrameHeight = m_height;
        request.mode = params.currentMode;
        request.NumberFrames = kDacCount + 1;
        request.Timeout = request.NumberFrames * kLockTimeoutPerFrameMs;
        request.buffers = addresses.data();
        if (ILogWriter* w = Stamped())
            w->WriteString("Camera data structure info\n\tFrameHeight: ").WriteInt(static_cast<int>(m_height))
                .WriteString("\n").WriteString("\tFrameWidth: ").WriteInt(static_cast<int>(m_width))
                .WriteString("\n").WriteString("\tNumberFrames: ").WriteInt(static_cast<int>(request.NumberFrames))
                .WriteString("\n").WriteString("\tTimeout: ").WriteInt(static_cast<int>(request.Timeout))
                .WriteString("\n");
        if (HasFrameExposure())
            request.Timeout *= ReadFrameExposure() + 1;
        if (ILogWriter* w = Stamped())
            w->WriteString("\tLockFrames called\n");
        OCameraTiming::Sleep(1000);
        const bool ok = m_manager.CallLockFrames(m_name, &request) != 0;
        leading.Release();
        m_invertVertical = false;
        return ok;
    }

    OCameraManager& m_manager;
    const char* const m_name;
    ILogWriter* const m_log;
    const bool m_usb;
    const uint32_t m_width;
    const uint32_t m_height;
    const uint32_t m_bufferBits;
    DacSeriesTable m_table;
    std::vector<OCaptureBuffer> m_frames;           // frame j of the series
    size_t m_imageOffset = 0;                       // where the image starts in a frame buffer
    std::vector<OCaptureBuffer> m_services;         // "usb" service record of frame j
    size_t m_serviceBytes = 0;
    uint32_t m_lockedSize[4] = {};                  // what LockFramesEx reported of the frames
    bool m_invertVertical = false;
};
}

int OCameraManager::CaptureSeries(ICapturedImageData* images, std::vector<uint32_t>* dacValues, int delay,
                                  int additionalFrames, ILogWriter* log, bool& triggerOn)
{
    // The capture keeps the current entry's block throughout: no list refresh may run inside it.
    const OManagerOperation operation;
    if (log)
        log->TimeStamp(0).WriteString("OCameraManager::CaptureImageDAC\n");

    // A mode index outside the block counts as no usable camera.
    if (!IsCurrentCameraInitialized() || !CurrentMode())
        return 1;
    std::vector<uint32_t> ownDacValues;
    if (!dacValues)
        dacValues = &ownDacValues;

    ODacSeriesCapture capture(*this, CurrentSlot(), log);
    const CameraParams& params = *m_cameras[m_currentIndex].params;
    const uint32_t exposure = capture.ReadLockedExposure();
    const bool wasStreaming = capture.StopRunningStream();
    capture.SwitchTriggerOn(exposure, delay, triggerOn);
    capture.LogCameraDescription(params, *CurrentMode());
    capture.LoadDacTable(*dacValues);

    // A large mode may not fit 59 frames into the process, or not even be countable in it: the capture
    // then fails as a failed lock does, but says it ran out of memory; the trigger still goes off below.
    bool ok = false;
    bool outOfMemory = false;
    int result = 0;
    try
    {
        ok = capture.CaptureFrames(additionalFrames, params, *dacValues, result);
    }
    catch (const std::bad_alloc&)
    {
        outOfMemory = true;
    }
    capture.SwitchTriggerOff(triggerOn);
    if (!ok)
    {
        capture.FreeFrames();
        if (outOfMemory)
        {
            if (ILogWriter* w = capture.Stamped())
                w->WriteString("\tNot enough memory for the frame buffers\n");
        }
        if (ILogWriter* w = capture.Stamped())
            w->WriteString("\tLockFrames failed\n");
        // The caller tells the operator why: no memory is another matter than a camera that failed.
        return outOfMemory ? CAPTURE_OUT_OF_MEMORY : 1;
    }

    if (capture.CopyIntoImageSet(images) != 0)
        return 3;
    if (wasStreaming)
        capture.RestoreStream();
    return result;
}
