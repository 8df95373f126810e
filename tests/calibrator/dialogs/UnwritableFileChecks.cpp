/*
 * Drives a "Save As..." button through four failing writes and checks that each one is reported
 * and leaves the folder as it found it. For each case a scripted modal sequence answers the file
 * chooser and captures the message. A SeamGuard caps WholeFile's bytes for the click only. The
 * checks then cover the wording, any leftover temporary files, and the target file, which either
 * keeps its old contents or is absent.
 */
#include "tests/calibrator/dialogs/UnwritableFileChecks.h"

#include <fstream>

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include "calibrator/core/WholeFile.h"
#include "tests/calibrator/dialogs/DialogTestSupport.h"
#include "tests/support/SeamGuard.h"

wxString ExpectUnwritableFilesReported(wxWindow* saveAs, const wxString& folder, const wxString& fileName,
                                       const wxString& olderName, long long midwayBytes)
{
    const wxString older = folder + wxFileName::GetPathSeparator() + olderName;
    const wxString path = folder + wxFileName::GetPathSeparator() + fileName;
    const struct
    {
        const char* name;
        wxString path;
        long long byteLimit;
    } cases[] = {
        {"missing folder", folder + wxT("\\no such folder\\") + fileName, -1},
        {"fails at once", path, 0},
        {"fails midway", path, midwayBytes},
        {"fails midway over an older file", older, midwayBytes},
    };
    {
        // The scope closes the stream, so the bytes are on disk before any click; the last case
        // expects them unchanged after its failed overwrite.
        std::ofstream out(older.ToStdString().c_str(), std::ios::binary);
        out << "older file";
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxString text, caption;
        ModalScript answers;
        answers.ChooseFile(c.path).Message(&text, &caption);
        {
            // Scoped to the click so the limit is back at -1 before the checks below.
            const SeamGuard byteLimit(WholeFile::SetByteLimitForTests, c.byteLimit, -1);
            ClickButton(saveAs);
        }
        // Zero means both the chooser and the message box actually appeared.
        EXPECT_EQ(0u, answers.Remaining());
        // The run's wording: one line, the path in quotes.
        EXPECT_EQ(wxString::Format(wxT("The file \"%s\" can't be written."), c.path), text);
        EXPECT_EQ(_("Error"), caption);
        wxDir dir(folder);
        wxString name;
        // Hidden files are scanned too, so a leftover temporary file counts even if it is hidden.
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
            EXPECT_FALSE(WholeFile::IsTemporaryName(name.ToStdWstring())) << "left behind: " << name;
        // Only the case aimed at the older file expects a file afterwards; every other path must
        // not exist.
        if (c.path == older)
            EXPECT_EQ("older file", ReadFileBytes(older));
        else
            EXPECT_FALSE(wxFileName::FileExists(c.path));
    }
    return older;
}
