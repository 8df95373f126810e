/*
 * Writes the log through WholeFile: open, stream the text, and Commit decides the result.
 */
#include "calibrator/core/RunLogFile.h"

#include "calibrator/core/WholeFile.h"

bool WriteLogFile(const std::wstring& path, const std::string& text)
{
    WholeFile file(path, true);
    if (!file.IsOpen())
        return false;
    file.Stream() << text;
    return file.Commit();
}
