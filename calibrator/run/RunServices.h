#pragma once
// What a run uses beside its camera, operator and store, handed to it in one object: the program's own by
// default, stand-ins of a test or a bench otherwise.
#include "calibrator/run/ArchiveInFlight.h"
#include "calibrator/run/ImageMemory.h"
#include "calibrator/run/RunClock.h"

struct RunServices
{
    // Writes a cycle's archive, on the archive's own thread.
    ArchiveInFlight::Writer writeArchive = WriteArchiveJob;
    // The bytes free for image sets now, which decide whether an archive is written during the next capture.
    FreeMemoryProbe freeMemory = FreeImageMemory;
    // Times the captures, for the capturing time.
    RunClock clockMs = RunClockMs;
    // The captures of the run's camera, which its archives step back for; none: they never do.
    OCaptureActivity* captureActivity = nullptr;
};
