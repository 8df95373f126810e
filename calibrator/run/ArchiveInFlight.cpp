#include "calibrator/run/ArchiveInFlight.h"

#include "calibrator/core/ImagesArchive.h"
#include "calibrator/core/WholeFile.h"

bool WriteArchiveJob(const ArchiveJob& job)
{
    return WriteImagesArchive(job.path, *job.images, job.cameraModel, job.controller, job.dacValues,
                              job.additionalFrames, job.delaySteps, job.phaseSignPlus, job.capturingTimeMs,
                              job.beside);
}

ArchiveInFlight::~ArchiveInFlight()
{
    if (m_thread.joinable())
        m_thread.join();
}

void ArchiveInFlight::Start(ArchiveJob job, const ArchiveInFlight* before)
{
    m_job = std::move(job);
    m_setBytes = m_job.images ? static_cast<uint64_t>(m_job.images->GetImageSize()) *
                                    static_cast<uint64_t>(m_job.images->GetCount())
                              : 0;
    m_started = true;
    m_written = false;
    const Writer writer = m_writer;
    // Kept by value: the earlier archive may be finished by the run while this one waits for it.
    const std::shared_future<void> earlier =
        before && before->m_started ? before->m_writtenSignal : std::shared_future<void>();
    auto written = std::make_shared<std::promise<void>>();
    m_writtenSignal = written->get_future().share();
    // A file that cannot even be begun (a missing or read-only folder) fails here, on the run's thread:
    // the run knows it at once and can tell the operator, and nothing waits for it.
    if (!WholeFile::CanBegin(m_job.path))
    {
        m_result = false;
        m_job.images.reset();
        m_written = true;
        written->set_value();
        return;
    }
    // The image set goes as soon as its archive is written (unless the run still holds it), not when
    // the run next looks: a finished archive must not keep a second set alive through the next cycles.
    const auto write = [this, writer, earlier, written] {
        if (earlier.valid())
            earlier.wait();
        m_result = writer(m_job);
        m_job.images.reset();
        m_written = true;
        written->set_value();
    };
    try
    {
        m_thread = std::thread(write);
    }
    catch (const std::exception&)
    {
        // No thread to be had: written before the run goes on, as it always was.
        write();
    }
}

uint64_t ArchiveInFlight::SetBytes() const
{
    return m_started ? m_setBytes : 0;
}

bool ArchiveInFlight::Finish(std::wstring& path)
{
    if (!m_started)
        return true;
    if (m_thread.joinable())
        m_thread.join();
    m_started = false;
    path = m_job.path;
    m_job = ArchiveJob();
    return m_result;
}
