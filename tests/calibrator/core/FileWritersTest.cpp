// The writers of the files that the operator asks for: the phase shifts table, the calibration info file
// and the images archive. A file that cannot be created or finished gives false and leaves nothing that
// could be taken for the whole file; an older file of that name stays as it was.
#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/core/CalibrationInfoFile.h"
#include "calibrator/core/ImagesArchive.h"
#include "calibrator/core/PhaseShiftsTable.h"
#include "calibrator/core/WholeFile.h"
#include "tests/support/SeamGuard.h"

#include "ArchiveTestFiles.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

namespace
{
using Writer = std::function<bool(const std::wstring& path)>;

const std::vector<unsigned> kDacs{17, 87, 157};
const std::vector<std::vector<float>> kSeries{{0.0f, 0.25f, 0.5f}, {0.0f, 0.3f, 0.55f}};
const std::vector<float> kAverage{0.0f, 0.275f, 0.525f};

bool SaveTable(const std::wstring& path)
{
    return SavePhaseShiftsTable(path, L"C1234", L"Stage \"A\"", kDacs, kSeries, kAverage, kAverage, kAverage,
                                kAverage);
}

OCalibrationDataStorage InfoRecord()
{
    OCalibrationDataStorage record;
    record.CameraModelName = L"C1234";
    record.ControllerName = L"Stage A";
    record.CalibrationTable = {{17, 0.0f}, {87, 0.25f}, {157, 0.5f}};
    return record;
}

bool SaveInfo(const std::wstring& path)
{
    return SaveCalibrationInfoFile(path, InfoRecord());
}

OCameraImages NoisyFrames()
{
    OCameraImages set;
    set.Init(false, 1, 8, 64, 48, 3);
    unsigned state = 12345;
    for (ImageBlock& block : set.m_images)
        for (unsigned char& byte : block)
        {
            state = state * 1103515245u + 12345u;
            byte = static_cast<unsigned char>(state >> 16);
        }
    return set;
}

bool SaveArchive(const std::wstring& path)
{
    static const OCameraImages frames = NoisyFrames();
    return WriteImagesArchive(path, frames, L"C1234", L"Stage A", kDacs, 20, 1101, true, 90);
}

bool Exists(const std::wstring& path)
{
    return wxFileExists(wxString(path));
}
} // namespace

TEST(FileWriters, FailureToCreateOrFinishLeavesNoShortenedFile)
{
    const struct
    {
        const char* name;
        Writer write;
        bool text;   // the limit counts bytes before each '\n' becomes CR LF
    } writers[] = {{"phase shifts table", SaveTable, true},
                   {"calibration info file", SaveInfo, false},
                   {"images archive", SaveArchive, false}};
    for (const auto& w : writers)
    {
        SCOPED_TRACE(w.name);
        TempFile whole;
        ASSERT_TRUE(w.write(whole.Path()));
        const Bytes expected = ReadBytes(whole.Path());
        ASSERT_GT(expected.size(), 20u);
        EXPECT_FALSE(Exists(whole.Path() + L".writing"));

        EXPECT_FALSE(w.write(L"Z:\\no such folder\\file.dat"));
        EXPECT_FALSE(Exists(L"Z:\\no such folder\\file.dat.writing"));

        const long long size =
            (long long)expected.size() - (w.text ? (long long)std::count(expected.begin(), expected.end(), '\r') : 0);
        for (long long limit : {0LL, size / 2, size - 1})
        {
            SCOPED_TRACE(testing::Message() << "fails after " << limit << " of " << size << " bytes");
            TempFile fresh, older;
            wxRemoveFile(wxString(fresh.Path()));
            WriteBytes(older.Path(), Bytes{'o', 'l', 'd'});
            const SeamGuard byteLimit(WholeFile::SetByteLimitForTests, limit, -1);
            const bool freshWritten = w.write(fresh.Path());
            const bool olderWritten = w.write(older.Path());
            EXPECT_FALSE(freshWritten);
            EXPECT_FALSE(olderWritten);
            EXPECT_FALSE(Exists(fresh.Path()));
            EXPECT_EQ(Bytes({'o', 'l', 'd'}), ReadBytes(older.Path()));
            EXPECT_FALSE(Exists(fresh.Path() + L".writing"));
            EXPECT_FALSE(Exists(older.Path() + L".writing"));
        }

        // A limit the file stays within changes nothing; an older file is replaced whole.
        TempFile replaced;
        WriteBytes(replaced.Path(), Bytes(expected.size() * 2, 'x'));
        {
            const SeamGuard byteLimit(WholeFile::SetByteLimitForTests, size, -1);
            EXPECT_TRUE(w.write(replaced.Path()));
        }
        EXPECT_EQ(expected, ReadBytes(replaced.Path()));
    }
}

// The bytes are those of the stream writers: the table as a text-mode file (CR LF), the info file as is.
TEST(FileWriters, SavedFilesHoldTheStreamWritersBytes)
{
    TempFile table, reference, info;
    ASSERT_TRUE(SaveTable(table.Path()));
    {
        std::ofstream out(reference.Path().c_str());
        WritePhaseShiftsTable(out, L"C1234", L"Stage \"A\"", kDacs, kSeries, kAverage, kAverage, kAverage, kAverage);
    }
    const Bytes tableBytes = ReadBytes(table.Path());
    EXPECT_EQ(ReadBytes(reference.Path()), tableBytes);
    EXPECT_EQ(0, std::string(tableBytes.begin(), tableBytes.end()).find("\"C1234\"\r\n\"Stage \"A\"\"\r\n"));

    ASSERT_TRUE(SaveInfo(info.Path()));
    std::ostringstream binary;
    InfoRecord().WriteBinary(binary);
    const std::string infoBytes = binary.str();
    EXPECT_EQ(Bytes(infoBytes.begin(), infoBytes.end()), ReadBytes(info.Path()));
}
