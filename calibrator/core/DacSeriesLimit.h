#pragma once

// The most frames, and so voltage indices, that one DAC-stepped series can have: the camera steps its DAC
// through a table of 256 entries, one frame per entry (camera/device/DcamApi.h). A run takes 59 of them.
// An archive or a table that declares a longer series cannot come from a run, of this program or of an
// earlier one; read anyway, its length alone would cost memory and time out of all proportion to the file.
constexpr int MaxDacSeriesFrames = 256;
