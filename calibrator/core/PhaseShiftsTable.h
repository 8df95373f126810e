#pragma once

#include <ostream>
#include <string>
#include <vector>

// Computed phase shifts table: camera model line, controller line, header, one tab-separated row per
// voltage index. out is a narrow text-mode stream (each '\n' becomes CR LF on the platform). The two names
// are written as UTF-8, so that any name comes back unchanged whatever the locale.
void WritePhaseShiftsTable(std::ostream& out, const std::wstring& cameraModel, const std::wstring& controller,
                           const std::vector<unsigned>& dacValues, const std::vector<std::vector<float>>& series,
                           const std::vector<float>& average, const std::vector<float>& rms,
                           const std::vector<float>& minimum, const std::vector<float>& maximum);

// Writes the table into the file at path, whole or not at all (see WholeFile): false when the file cannot
// be created or finished. Shows nothing.
bool SavePhaseShiftsTable(const std::wstring& path, const std::wstring& cameraModel, const std::wstring& controller,
                          const std::vector<unsigned>& dacValues, const std::vector<std::vector<float>>& series,
                          const std::vector<float>& average, const std::vector<float>& rms,
                          const std::vector<float>& minimum, const std::vector<float>& maximum);

// Reads a table back. The camera model name is all between the first and the last quote of the first line,
// white space dropped. Tables without a controller line are read as well; when the line is present and
// not empty its text (blanks and quotes kept) replaces controller, otherwise controller keeps the
// caller's default. A name that is not valid UTF-8 comes from an older table and is read as the current
// locale's multibyte text. True when the header was found; rows end at the end of the file or at the
// first cell that is not a number (the rows complete before it are kept). False as well for more rows
// than a DAC series has (MaxDacSeriesFrames): such a table comes from no run. Shows nothing.
bool ReadPhaseShiftsTable(const std::wstring& path, std::wstring& cameraModel, std::wstring& controller,
                          std::vector<unsigned>& dacValues, std::vector<std::vector<float>>& series);
