/*
 * Runs the video stream of one simulated camera on a thread of its own. Start creates a
 * manual-reset stop event and the thread; Run waits on that event between frames, calls
 * WriteFrame, then announces the frame by event, message or both. WriteFrame renders a fringe
 * image into m_image and packs it twice: as raw samples into the frame that the record's current
 * pointer does not name, and as a padded bitmap into the stream buffer. Stop signals the event and
 * waits for the thread, so the stream's buffers stay in use only between Start and Stop.
 */
#include "camsim/VideoStream.h"

#include "camsim/FramePacker.h"
#include "camsim/SentMessageWait.h"

#include <cstddef>

namespace {
const uint32_t kStreamSequence = 0x80000000u;  // keeps stream noise apart from captures
}

namespace {

// StreamParams holds only the address of the record's currentFrame field; subtracting that field's
// offset gives the start of the FrameBuffersRecord around it, from which the count, frame list and
// size words are read.
const FrameBuffersRecord* RecordOf(uint8_t** currentFrameField)
{
    return reinterpret_cast<const FrameBuffersRecord*>(reinterpret_cast<uint8_t*>(currentFrameField) -
                                                       offsetof(FrameBuffersRecord, currentFrame));
}

// Rows (height, plus USB_SERVICE_ROWS on interface type 1) times width times 2 bytes for a depth
// over 8 bits, else 1; 160 x 160 at depth 12 on interface 0 is 51200 bytes.
size_t RawFrameBytes(const SimModeGeometry& g, int interfaceType)
{
    const size_t rows = g.height + (interfaceType == 1 ? USB_SERVICE_ROWS : 0);
    return rows * g.width * (g.depth > 8 ? 2 : 1);
}

// Rows of 24 or 8 bits per pixel rounded up to whole 32-bit words: width 161 gives 164 bytes at 8
// bits and 484 at 24.
size_t BitmapStride(const SimModeGeometry& g)
{
    return ((static_cast<size_t>(g.width) * (g.bitmapBits >= 24 ? 24 : 8) + 31) / 32) * 4;
}

}  // namespace

// Checks run from cheap to costly: the field, the count and current pointer, the size word when
// asked, then whether currentFrame is among frames[0..frameCount).
bool StreamRecordFits(const StreamParams& params, const SimModeGeometry& geometry, int interfaceType,
                      bool checkFrameSize)
{
    if (!params.currentFrameField)
        return false;
    const FrameBuffersRecord* record = RecordOf(params.currentFrameField);
    if (record->frameCount == 0 || !record->currentFrame)
        return false;
    if (checkFrameSize && record->frameSize < RawFrameBytes(geometry, interfaceType))
        return false;
    for (int k = 0; k < record->frameCount; ++k)
        if (record->frames[k] == record->currentFrame)
            return true;
    return false;
}

VideoStream::VideoStream(const StreamSetup& setup) : m_setup(setup) {}

VideoStream::~VideoStream() { Stop(); }

// On a failed thread the event is closed and nulled, so the destructor's Stop finds nothing to
// release.
bool VideoStream::Start()
{
    m_stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!m_stopEvent)
        return false;
    m_thread = CreateThread(nullptr, 0, &VideoStream::ThreadProc, this, 0, nullptr);
    if (!m_thread) {
        CloseHandle(m_stopEvent);
        m_stopEvent = nullptr;
        return false;
    }
    return true;
}

void VideoStream::Stop()
{
    // The event is set before the wait, or the thread's wait would not end until its timeout.
    if (m_thread) {
        SetEvent(m_stopEvent);
        WaitAnsweringSentMessages(m_thread);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    if (m_stopEvent) {
        CloseHandle(m_stopEvent);
        m_stopEvent = nullptr;
    }
}

DWORD WINAPI VideoStream::ThreadProc(LPVOID self)
{
    static_cast<VideoStream*>(self)->Run();
    return 0;
}

void VideoStream::Run()
{
    // Milliseconds per frame: 25 frames/s gives 40; a rate of 0 or below counts as 1, and a period
    // of 0 (rates over 1000) is replaced by 1 where it is used.
    const DWORD period = static_cast<DWORD>(1000 / (m_setup.frameRate > 0 ? m_setup.frameRate : 1));
    DWORD next = GetTickCount() + (period ? period : 1);
    for (uint32_t number = 0;; ++number) {
        // Signed difference, so an overdue frame gives a zero wait instead of a huge unsigned one.
        LONG remaining = static_cast<LONG>(next - GetTickCount());
        // Anything but a timeout, the stop event or a failed wait, ends the stream.
        if (WaitForSingleObject(m_stopEvent, remaining > 0 ? static_cast<DWORD>(remaining) : 0) != WAIT_TIMEOUT)
            break;
        WriteFrame(number);
        next += period ? period : 1;
        // After a long stall start counting afresh instead of racing to catch up.
        if (static_cast<LONG>(GetTickCount() - next) > static_cast<LONG>(5 * period + 50))
            next = GetTickCount() + period;

        // Announced only after WriteFrame has finished, so the frame is in place when a listener
        // reacts.
        if (m_setup.params.frameReadyEvent && m_setup.frameNotify != 1)
            SetEvent(m_setup.params.frameReadyEvent);
        if (m_setup.window && m_setup.frameNotify != 0)
            PostMessageA(m_setup.window, DCAM_MSG_FRAME_READY, 0, 0);
        // Fires once, after the frame numbered listChangeAfterFrames - 1, that is the
        // listChangeAfterFrames-th frame.
        if (m_setup.listChangeAfterFrames > 0 && number + 1 == static_cast<uint32_t>(m_setup.listChangeAfterFrames) &&
            m_setup.onListChange)
            m_setup.onListChange();
    }
}

void VideoStream::WriteFrame(uint32_t number)
{
    const SimModeGeometry& g = m_setup.geometry;
    if (g.width == 0 || g.height == 0 || !m_setup.params.currentFrameField)
        return;
    // The phase moves by phaseStep with each frame, and the frame number enters the noise seed so
    // no two frames share noise.
    RenderFringe(m_setup.fringe, m_setup.startPhase + number * m_setup.phaseStep,
                 FringeNoiseSeed(m_setup.seed, m_setup.cameraIndex, kStreamSequence, number), g.width, g.height,
                 g.fullScale, m_image);

    uint8_t** field = m_setup.params.currentFrameField;
    const FrameBuffersRecord* record = RecordOf(field);

    // Raw samples, top-down, into the frame the display thread is not looking at.
    uint8_t* current = *field;
    uint8_t* target = current;
    // With two frames listed, the target is the one that current does not equal; any current other
    // than frames[0] gives frames[0].
    const bool doubleBuffered = record->frameCount >= 2 && record->frames[0] && record->frames[1];
    if (doubleBuffered)
        target = current == record->frames[0] ? record->frames[1] : record->frames[0];
    const int bytesPerSample = g.depth > 8 ? 2 : 1;
    const size_t rowBytes = static_cast<size_t>(g.width) * bytesPerSample;
    const size_t serviceRows = m_setup.interfaceType == 1 ? USB_SERVICE_ROWS : 0;
    // Unchecked, the buffers are taken to hold a whole frame, as a real DLL must take them.
    const size_t frameSize = m_setup.checkFrameSize ? record->frameSize : RawFrameBytes(g, m_setup.interfaceType);
    // A buffer too small for all rows gets no raw frame and keeps the current pointer, but the
    // bitmap below is still written.
    if (target && frameSize >= (g.height + serviceRows) * rowBytes) {
        if (serviceRows) {
            // First service row: serviceMarker with the frame number and dacValue; the second row
            // is written with marker 0 and no parameters.
            const int32_t params[2] = {static_cast<int32_t>(number), static_cast<int32_t>(m_setup.dacValue)};
            WriteServiceRecord(target, rowBytes, m_setup.serviceMarker, 2, params, 2);
            WriteServiceRecord(target + rowBytes, rowBytes, 0, 0, nullptr, 0);
        }
        PackImage(m_image.data(), g.width, g.height, bytesPerSample, 0, false, rowBytes, target + serviceRows * rowBytes,
                  frameSize - serviceRows * rowBytes);
        // The current pointer moves to the new frame only once it is full, in one atomic exchange.
        if (doubleBuffered)
            InterlockedExchange(reinterpret_cast<volatile LONG*>(field), reinterpret_cast<LONG>(target));
    }

    // Bottom-up bitmap with rows padded to 4 bytes.
    uint8_t* bitmap = static_cast<uint8_t*>(m_setup.params.streamBuffer);
    const size_t stride = BitmapStride(g);
    const size_t bitmapSize = m_setup.checkFrameSize ? record->streamBufferSize : stride * g.height;
    if (bitmap && bitmapSize > 0) {
        const bool colour = g.bitmapBits >= 24;
        // One byte per pixel or three for colour, bottom-up, with significantBits - 8 passed along
        // (4 for 12 significant bits).
        PackImage(m_image.data(), g.width, g.height, colour ? 3 : 1, static_cast<int>(g.significantBits) - 8, true,
                  stride, bitmap, bitmapSize);
    }
}
