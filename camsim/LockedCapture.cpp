/*
 * Implements the two locked-capture calls. Each one validates the camera and the request, waits
 * out a simulated exposure time, then renders one fringe frame per DAC table entry into the
 * caller's buffers. RenderFrames spreads the frames over threads. Each frame's noise seed comes
 * from the camera index, the capture number and the frame index, so output does not depend on
 * thread order. SimLockFramesEx also writes service records and two service rows ahead of each
 * image, and reports geometry back into the request.
 */
#include "camsim/LockedCapture.h"

#include "camsim/FramePacker.h"
#include "camsim/FringeRenderer.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

SimLockResult CheckCamera(const SimCamera& camera, bool usbCall)
{
    // Interface type 1 marks "usb" cameras: LockFrames rejects them, and LockFramesEx rejects all
    // others. The wrong-camera check comes before the trigger check and the configured failure.
    if ((camera.InterfaceType() == 1) != usbCall)
        return SIM_LOCK_WRONG_CAMERA;
    if (!camera.TriggerOn())
        return SIM_LOCK_TRIGGER_OFF;
    if (camera.Config().lockFails)
        return SIM_LOCK_FAILED;
    return SIM_LOCK_DONE;
}

// True when every byte of a record's reserved part is 0, as the caller must leave it.
template <typename Field>
bool Zeroed(const Field& field)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&field);
    return std::all_of(bytes, bytes + sizeof(Field), [](uint8_t b) { return b == 0; });
}

// True when no buffer address appears twice: two frames in one buffer would overwrite each other.
bool AllDistinct(uint8_t* const* buffers, uint32_t count)
{
    // Sorting a copy puts equal addresses next to each other; a count of 0 yields true.
    std::vector<uint8_t*> sorted(buffers, buffers + count);
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// Renders frame k of a locked sequence at the DAC value of table entry k.
void RenderLockedFrame(SimCamera& camera, const SimGlobalConfig& config, uint32_t capture, int k,
                       const SimModeGeometry& g, std::vector<uint16_t>& image)
{
    const double dac = camera.DacEntry(k);
    RenderFringe(FringeOf(config), config.phaseOffset + CamSimPhaseWavelengths(dac, config.response),
                 FringeNoiseSeed(config.seed, static_cast<uint32_t>(camera.Index()), capture, static_cast<uint32_t>(k)),
                 g.width, g.height, g.fullScale, image);
}

// Calls render(k, image) for k = 0 .. count-1 on all cores, each thread with an image buffer of its own. The
// frames may come in any order: each one's noise has a seed of its own.
template <class Render>
void RenderFrames(uint32_t count, Render render)
{
    // hardware_concurrency may return 0, and count may be 0; the max still gives one worker, which
    // finds no work.
    const uint32_t workers = std::max(1u, std::min<uint32_t>(count, std::thread::hardware_concurrency()));
    std::atomic<uint32_t> next(0);
    auto run = [&] {
        std::vector<uint16_t> image;
        // The atomic post-increment hands each index to exactly one thread.
        for (uint32_t k = next++; k < count; k = next++)
            render(k, image);
    };
    std::vector<std::thread> threads;
    // Thread creation can throw; the calling thread always works, so every frame is still
    // rendered.
    try {
        for (uint32_t t = 1; t < workers; ++t)
            threads.emplace_back(run);
    } catch (...) {
        // Fewer threads only leave more frames to the others.
    }
    run();
    for (std::thread& thread : threads)
        thread.join();
}

// Time the camera needs for this many frames, in ms.
uint64_t ExposureMs(const SimCamera& camera, const SimGlobalConfig& config, uint64_t frames)
{
    // For example, lockDelayMs 5 and Frame Exposure 3 give 20 ms per frame, so 10 frames take 200
    // ms.
    uint64_t perFrame = static_cast<uint64_t>(config.lockDelayMs);
    uint32_t frameExposure = 0;
    // Fails on cameras without Frame Exposure.
    if (camera.GetFeature(DCAM_FEATURE_FRAME_EXPOSURE, &frameExposure))
        perFrame *= frameExposure + 1ull;
    return perFrame * frames;
}

void Wait(uint64_t ms)
{
    if (ms > 0)
        Sleep(static_cast<DWORD>(std::min<uint64_t>(ms, 0xFFFFFFFEull)));
}

}  // namespace

SimLockResult SimLockFrames(SimCamera& camera, const SimGlobalConfig& config, const FrameLockRequest* request)
{
    SimLockResult state = CheckCamera(camera, false);
    if (state != SIM_LOCK_DONE)
        return state;
    if (!camera.DeliversCurrentMode())
        return SIM_LOCK_FAILED;
    const SimModeGeometry g = camera.Geometry();
    // Frame k uses DAC entry k, hence the bound on NumberFrames.
    if (!request || !request->buffers || request->NumberFrames == 0 || request->NumberFrames > DAC_TABLE_ENTRIES ||
        request->mode != camera.CurrentMode() || request->FrameWidth != g.width || request->FrameHeight != g.height ||
        !Zeroed(request->reserved))
        return SIM_LOCK_BAD_REQUEST;
    for (uint32_t k = 0; k < request->NumberFrames; ++k)
        if (!request->buffers[k])
            return SIM_LOCK_BAD_REQUEST;
    if (!AllDistinct(request->buffers, request->NumberFrames))
        return SIM_LOCK_BAD_REQUEST;

    const uint64_t needed = ExposureMs(camera, config, request->NumberFrames);
    // A Timeout of 0 fails without sleeping; a short Timeout sleeps the whole Timeout, then fails.
    if (request->Timeout == 0 || needed > request->Timeout) {
        Wait(request->Timeout);
        return SIM_LOCK_TIMEOUT;
    }
    Wait(needed);
    // Gives 2 bytes for 16-bit modes, 1 for Mono8 and 3 for RGB24. Shift 0 suffices because
    // fullScale already limits samples to the mode's significant bits.
    const int bytesPerPixel = static_cast<int>(g.bufferBits / 8);
    const size_t rowBytes = static_cast<size_t>(g.width) * bytesPerPixel;
    // Taken once, so all frames of this capture share one number in their noise seeds.
    const uint32_t capture = camera.NextCaptureNumber();
    RenderFrames(request->NumberFrames, [&](uint32_t k, std::vector<uint16_t>& image) {
        RenderLockedFrame(camera, config, capture, static_cast<int>(k), g, image);
        // The stride equals rowBytes, so each buffer must hold exactly width*height*bytesPerPixel
        // bytes.
        PackImage(image.data(), g.width, g.height, bytesPerPixel, 0, false, rowBytes, request->buffers[k],
                  rowBytes * g.height);
    });
    return SIM_LOCK_DONE;
}

SimLockResult SimLockFramesEx(SimCamera& camera, const SimGlobalConfig& config, FrameLockRequestEx* request)
{
    SimLockResult state = CheckCamera(camera, true);
    if (state != SIM_LOCK_DONE)
        return state;
    if (!camera.DeliversCurrentMode())
        return SIM_LOCK_FAILED;
    if (!request || !request->frames || !request->sequence)
        return SIM_LOCK_BAD_REQUEST;
    const FrameBufferList& list = *request->frames;
    const FrameSequenceInfo& sequence = *request->sequence;
    const uint32_t count = request->count;
    // The count checks come first, so list.frames[0] is read only when count is not 0.
    if (count == 0 || count != list.count || count != sequence.count || list.firstFrame != list.frames[0] ||
        sequence.sequenceMode != 1 || sequence.serviceEnabled != 1 || !sequence.serviceBuffers ||
        !Zeroed(request->reserved) || !Zeroed(list.reserved) || !Zeroed(sequence.reserved16) ||
        !Zeroed(sequence.reserved))
        return SIM_LOCK_BAD_REQUEST;
    uint8_t** const services = sequence.serviceBuffers;
    for (uint32_t k = 0; k < count; ++k)
        if (!list.frames[k] || !services[k])
            return SIM_LOCK_BAD_REQUEST;
    // Frame and service buffers are checked as one list, so no service buffer may share an address
    // with a frame buffer.
    std::vector<uint8_t*> buffers(list.frames, list.frames + count);
    buffers.insert(buffers.end(), services, services + count);
    if (!AllDistinct(buffers.data(), static_cast<uint32_t>(buffers.size())))
        return SIM_LOCK_BAD_REQUEST;

    const SimModeGeometry g = camera.Geometry();
    request->ulFrameWidth = g.width;
    request->ulFrameHeight = g.height;
    request->ulBitPerPixel = g.bufferBits;
    request->ulFilterNumber = 0;
    // Each frame costs 1 + additionalFrames frame times; count 4 with additionalFrames 2 waits for
    // 12. No Timeout applies here.
    Wait(ExposureMs(camera, config, static_cast<uint64_t>(count) * (1ull + sequence.additionalFrames)));

    const SimCameraConfig& faults = camera.Config();
    const int bytesPerPixel = static_cast<int>(g.bufferBits / 8);
    const size_t rowBytes = static_cast<size_t>(g.width) * bytesPerPixel;
    const bool bottomUp = request->notColour != 0;
    const uint32_t capture = camera.NextCaptureNumber();
    for (uint32_t k = 0; k < count; ++k) {
        const int frame = static_cast<int>(k);
        // Only the configured frame reports the configured count; every other frame reports 2.
        const int paramCount = frame == faults.paramCountFrame ? faults.paramCount : 2;
        // At least two entries, so index 0 and 1 can be written even when the reported count is
        // smaller.
        std::vector<int32_t> params(static_cast<size_t>(std::max(paramCount, 2)), 0);
        // The configured frames get an index or DAC value one too high.
        params[0] = frame + (frame == faults.badIndexFrame ? 1 : 0);
        params[1] = camera.DacEntry(frame) + (frame == faults.badDacFrame ? 1 : 0);
        if (params.size() > 2)
            params[2] = static_cast<int32_t>(request->sequence->additionalFrames);
        const int16_t marker = static_cast<int16_t>(config.serviceMarker);
        const int16_t n = static_cast<int16_t>(paramCount);

        uint8_t* buffer = request->frames->frames[k];
        // The same record goes to the service buffer and to row 0 of the frame; row 1 is zeroed.
        WriteServiceRecord(services[k], rowBytes, marker, n, params.data(), static_cast<int>(params.size()));
        WriteServiceRecord(buffer, rowBytes, marker, n, params.data(), static_cast<int>(params.size()));
        WriteServiceRecord(buffer + rowBytes, rowBytes, 0, 0, nullptr, 0);
    }
    RenderFrames(count, [&](uint32_t k, std::vector<uint16_t>& image) {
        RenderLockedFrame(camera, config, capture, static_cast<int>(k), g, image);
        PackImage(image.data(), g.width, g.height, bytesPerPixel, 0, bottomUp, rowBytes,
                  request->frames->frames[k] + USB_SERVICE_ROWS * rowBytes, rowBytes * g.height);
    });
    return SIM_LOCK_DONE;
}
