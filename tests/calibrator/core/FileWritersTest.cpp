// The writers of the files that the operator asks for: the phase shifts table, the calibration info file,
// the images archive and the run log. A file that cannot be created or finished gives false and leaves nothing that
// could be taken for the whole file; an older file of that name stays as it was.
#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/core/CalibrationInfoFile.h"
#include "calibrator/core/ImagesArchive.h"
#include "calibrator/core/PhaseShiftsTable.h"
#include "calibrator/core/RunLogFile.h"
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

bool SaveLog(const std::wstring& path)
{
    return WriteLogFile(path, "Calibration started. Number of cycles is 2.\nCycle 0\ncapture 1101 25\nCycle 1\n"
                              "capture 1101 25\n");
}

struct NamedWriter
{
    const char* name;
    Writer write;
    bool text;   // the byte limit counts bytes before each '\n' becomes CR LF
};

const NamedWriter kWriters[] = {{"phase shifts table", SaveTable, true},
                                {"calibration info file", SaveInfo, false},
                                {"images archive", SaveArchive, false},
                                {"run log", SaveLog, true}};

using Names = std::vector<std::wstring>;

} // namespace

TEST(FileWriters, FailureToCreateOrFinishLeavesNoShortenedFile)
{
    for (const NamedWriter& w : kWriters)
    {
        SCOPED_TRACE(w.name);
        const std::wstring folder = FreshFolder(L"unwritable");
        const std::wstring wholeFolder = FreshFolder(L"whole");
        const std::wstring whole = wholeFolder + L"\\whole";
        ASSERT_TRUE(w.write(whole));
        const Bytes expected = ReadBytes(whole);
        ASSERT_GT(expected.size(), 20u);
        EXPECT_EQ(Names{L"whole"}, FilesIn(wholeFolder));

        EXPECT_FALSE(w.write(folder + L"\\no such folder\\file.dat"));
        EXPECT_EQ(Names(), FilesIn(folder));

        const long long size =
            (long long)expected.size() - (w.text ? (long long)std::count(expected.begin(), expected.end(), '\r') : 0);
        for (long long limit : {0LL, size / 2, size - 1})
        {
            SCOPED_TRACE(testing::Message() << "fails after " << limit << " of " << size << " bytes");
            const std::wstring fresh = folder + L"\\fresh", older = folder + L"\\older";
            WriteBytes(older, Bytes{'o', 'l', 'd'});
            const SeamGuard byteLimit(WholeFile::SetByteLimitForTests, limit, -1);
            const bool freshWritten = w.write(fresh);
            const bool olderWritten = w.write(older);
            EXPECT_FALSE(freshWritten);
            EXPECT_FALSE(olderWritten);
            EXPECT_EQ(Bytes({'o', 'l', 'd'}), ReadBytes(older));
            // Neither the fresh file nor a temporary one is left.
            EXPECT_EQ(Names{L"older"}, FilesIn(folder));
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

// The temporary file is always a new one: a file that bears the name the writer tries first (a user's,
// or another writer's temporary file) is neither written into nor removed; the write takes another name.
TEST(FileWriters, TemporaryNeverOpensAnExistingFile)
{
    for (const NamedWriter& w : kWriters)
    {
        SCOPED_TRACE(w.name);
        const std::wstring folder = FreshFolder(L"taken-temporary");
        const std::wstring target = folder + L"\\saved";
        const Bytes users{'u', 's', 'e', 'r'};
        const unsigned first = 0x5eed0000u;
        for (unsigned n = first; n < first + 3; ++n)
            WriteBytes(WholeFile::TemporaryPath(target, n), users);
        const Names taken = FilesIn(folder);
        ASSERT_EQ(3u, taken.size());
        WholeFile::SetNextTemporaryNumberForTests(first);
        EXPECT_TRUE(w.write(target));
        for (unsigned n = first; n < first + 3; ++n)
            EXPECT_EQ(users, ReadBytes(WholeFile::TemporaryPath(target, n)));
        Names left = taken;
        left.push_back(L"saved");
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, FilesIn(folder));
        EXPECT_GT(ReadBytes(target).size(), 20u);
    }
}

// Any name that can be saved directly can be saved through the writer: the temporary file's name is short,
// so that it does not pass the file system's limit of 255 characters for one name where the file's own
// name does not.
TEST(FileWriters, LongestNamesAreSaved)
{
    for (const NamedWriter& w : kWriters)
    {
        SCOPED_TRACE(w.name);
        const std::wstring folder = FreshFolder(L"long-names");
        for (size_t length : {250u, 255u})
        {
            SCOPED_TRACE(testing::Message() << length << " characters");
            const std::wstring name = std::wstring(length - 4, L'n') + L".dat";
            const std::wstring path = folder + L"\\" + name;
            {
                // The name can be saved directly.
                std::ofstream direct(path.c_str(), std::ios::binary);
                ASSERT_TRUE(direct << "direct" && direct.flush());
            }
            EXPECT_TRUE(w.write(path));
            EXPECT_EQ(Names{name}, FilesIn(folder));
            EXPECT_GT(ReadBytes(path).size(), 20u);
            wxRemoveFile(wxString(path));
        }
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
