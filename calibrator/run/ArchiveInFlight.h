#pragma once
// One calibration images archive written on a thread of its own while the run goes on: the first
// cycle's while the next cycle captures, the last one while the series are computed and processed.
// The image set is shared with the run and stays alive until its archive is written; the writer lets
// it go then. While the camera captures, the writer's threads step back (calibrator/core/CapturePace.h).
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "calibrator/core/CameraImages.h"
#include "calibrator/core/CapturePace.h"

// Everything an archive is written from, taken when the cycle's archive step comes.
struct ArchiveJob
{
    std::wstring path;
    std::shared_ptr<const OCameraImages> images;
    std::wstring cameraModel;
    std::wstring controller;
    std::vector<unsigned> dacValues;
    int additionalFrames = 0;
    int delaySteps = 0;
    bool phaseSignPlus = true;
    int capturingTimeMs = 0;
    // The captures that the writing steps back for; none: it never does.
    OCaptureActivity* beside = nullptr;
};

// The program's archive writer: WriteImagesArchive of the job, stepping back for its captures.
bool WriteArchiveJob(const ArchiveJob& job);

class ArchiveInFlight
{
public:
    using Writer = std::function<bool(const ArchiveJob&)>;

    // Archives started here are written by writer, on the thread of each.
    explicit ArchiveInFlight(Writer writer = WriteArchiveJob) : m_writer(std::move(writer)) {}
    // Waits for the archive under way: no archive is ever left half-written behind the run.
    ~ArchiveInFlight();
    ArchiveInFlight(const ArchiveInFlight&) = delete;
    ArchiveInFlight& operator=(const ArchiveInFlight&) = delete;

    // Starts writing job, once the archive of before (if any) is written: one writer at a time. The
    // caller has finished this object's previous job. Without a thread the archive is written here and now.
    // A file that cannot be begun has failed by the time this returns: IsWritten, and Finish gives false.
    void Start(ArchiveJob job, const ArchiveInFlight* before = nullptr);
    // An archive was started and not yet finished.
    bool IsStarted() const { return m_started; }
    // Its writer has returned (finishing then does not wait).
    bool IsWritten() const { return m_written; }
    // Bytes of the image set of the archive started.
    uint64_t SetBytes() const;
    // Waits for the writer and gives its result and path; nothing started gives true.
    bool Finish(std::wstring& path);

private:
    const Writer m_writer;
    ArchiveJob m_job;
    std::thread m_thread;
    // Ready once the writer of the job started last has returned.
    std::shared_future<void> m_writtenSignal;
    std::atomic<bool> m_written{false};
    uint64_t m_setBytes = 0;
    bool m_started = false;
    bool m_result = true;
};
