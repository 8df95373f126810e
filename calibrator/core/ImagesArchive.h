#pragma once

#include "calibrator/core/CameraImages.h"

#include <functional>
#include <string>
#include <vector>

class OCaptureActivity;

// Something the archive reader wants the operator to see. The texts are English catalog sources:
// the caller translates them (wxGetTranslation) and shows them in a message box.
struct ArchiveMessage
{
    enum Kind
    {
        FileBroken,      // caption "Error", wxICON_ERROR; the reader then returns false
        CameraNameEmpty  // caption "Warning", wxICON_EXCLAMATION; reading goes on with "DefaultCamera"
    };
    Kind kind;
    const char* text;
    const char* caption;
};

using ArchiveMessageSink = std::function<void(const ArchiveMessage&)>;

// Writes the frames and run settings as a version 6 calibration images archive, compressing on all
// cores; the compression steps back during the captures of beside (calibrator/core/CapturePace.h).
// Reports nothing itself: false when the file cannot be created or finished, and then no file of that
// name is left behind but one that was there before (see WholeFile).
bool WriteImagesArchive(const std::wstring& path, const OCameraImages& images, const std::wstring& cameraModel,
                        const std::wstring& controller, const std::vector<unsigned>& dacValues,
                        int additionalFrames, int delaySteps, bool phaseSignPlus, int capturingTimeMs,
                        OCaptureActivity* beside = nullptr);

// Reads an archive of version 1 to 6 into an empty image set. cameraModel and controller come preset
// with the caller's defaults; the four settings are the main dialog's members and change as the
// version carries them. False after reporting FileBroken: the file cannot be opened, or its header is
// short or holds lengths, counts or sizes that the file cannot back, or more frames than a DAC series
// has (MaxDacSeriesFrames), or its zlib stream ends before every frame is whole or is damaged up to its
// checksum; nothing of the caller's state has changed then; so is a set that this process cannot hold. Bytes after the end of the stream are ignored. Each
// frame of the file takes the size its header gives; a 24-bit colour frame (3 bytes per sample) is held
// as its first third, the part that the capture fills.
bool ReadImagesArchive(const std::wstring& path, OCameraImages& images, std::wstring& cameraModel,
                       std::wstring& controller, std::vector<unsigned>& dacValues, int& additionalFrames,
                       int& delaySteps, bool& phaseSignPlus, int& capturingTimeMs,
                       const ArchiveMessageSink& report = ArchiveMessageSink());
