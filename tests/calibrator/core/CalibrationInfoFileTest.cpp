/*
 * Checks the binary export of OCalibrationDataStorage byte by byte, and the IsCalibrationInfoFile
 * check that recognises it. Export writes a store to an in-memory binary stream. Le builds
 * expected 32-bit fields, so each expected file is a concatenation of strings. The recognition
 * test writes each candidate into a fresh folder with the archive test helpers and checks it by
 * path.
 */
#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/core/CalibrationInfoFile.h"

#include <gtest/gtest.h>

#include "tests/calibrator/core/ArchiveTestFiles.h"

#include <sstream>

namespace
{
std::string Export(const OCalibrationDataStorage& store)
{
    std::ostringstream out(std::ios::binary);
    store.WriteBinary(out);
    return out.str();
}

// Four bytes of v, low byte first: for example, 1100 = 0x44C gives 4C 04 00 00.
std::string Le(uint32_t v)
{
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}
} // namespace

TEST(CalibrationInfoFile, LayoutOfVersionFour)
{
    OCalibrationDataStorage store;
    store.CameraModelName = L"AB";
    store.ControllerName = L"Default";
    store.CalibrationTable = {{10, 0.0f}, {-2, 0.5f}};
    store.AdditionalFramesNumber = 20;
    store.DelayTime = 1100;
    store.PhaseSign = true;
    store.LastVoltageIndex = 1;
    store.CapturingTime = 5123;
    const std::string bytes = Export(store);
    // The fixed part is 36 bytes: six leading words, the model-name length, the capturing time and
    // the controller-name length. Each row adds a DAC word and a float, and names take two bytes
    // per character.
    ASSERT_EQ(70u, bytes.size());   // 36 + 8 * 2 + 2 * (2 + 7)
    // The fields come in this order: version, frames, delay, phase sign as 1, last voltage index,
    // row count, rows, then the model name as UTF-16LE, capturing time and controller name.
    // 0x3F000000 is the IEEE bit pattern of 0.5f.
    const std::string expected = Le(4) + Le(20) + Le(1100) + Le(1) + Le(1) + Le(2) + Le(10) + Le(0) + Le(uint32_t(-2)) +
                                 Le(0x3F000000) + Le(2) + std::string("A\0B\0", 4) + Le(5123) + Le(7) +
                                 std::string("D\0e\0f\0a\0u\0l\0t\0", 14);
    EXPECT_EQ(expected, bytes);
}

TEST(CalibrationInfoFile, RowCountAndDacBytes)
{
    OCalibrationDataStorage store;
    store.CameraModelName = L"\x041A";
    store.CalibrationTable.assign(10, CalibrationRow{2570, 0.0f});
    const std::string bytes = Export(store);
    // The row count sits at offset 20 and the first DAC at 24; 2570 is 0x0A0A, so both of its low
    // bytes are 0x0A.
    EXPECT_EQ(std::string("\x0A\0\0\0", 4), bytes.substr(20, 4));
    EXPECT_EQ(std::string("\x0A\x0A\0\0", 4), bytes.substr(24, 4));
    // Ten 8-byte rows end at offset 104 and the model-name length fills 104 to 107, so the name's
    // UTF-16 unit 0x041A starts at 108, low byte first.
    EXPECT_EQ(std::string("\x1A\x04", 2), bytes.substr(28 + 80, 2));
    EXPECT_EQ(36u + 80u + 2u * (1u + 7u), bytes.size());
}

// The info dialog's export is recognised by its layout as a whole, up to its last byte: only a file written
// as an info file is one; a file cut short or longer, of another version or sign, an archive, a table or a
// missing file is not.
TEST(CalibrationInfoFile, RecognisedByItsWholeLayout)
{
    OCalibrationDataStorage store;
    store.CameraModelName = L"AB";
    store.ControllerName = L"Default";
    store.CalibrationTable = {{10, 0.0f}, {20, 0.5f}, {30, 0.75f}};
    const std::string info = Export(store);
    OCalibrationDataStorage empty;
    const std::string emptyInfo = Export(empty);   // no row, no names: 36 bytes
    // Overwrites one 32-bit field of the export. With three rows, the phase sign is at 12, the row
    // count at 20 and the model-name length at 48 (24 + 3 * 8).
    const auto replaced = [&info](size_t at, uint32_t value) {
        return info.substr(0, at) + Le(value) + info.substr(at + 4);
    };
    const struct
    {
        const char* name;
        std::string bytes;
        bool isInfo;
    } cases[] = {
        {"an info file", info, true},
        {"an info file of no row and no names", emptyInfo, true},
        {"a byte short", info.substr(0, info.size() - 1), false},
        {"a byte more", info + std::string(1, '\0'), false},
        {"version 3", replaced(0, 3), false},
        {"phase sign 2", replaced(12, 2), false},
        {"a row more than it holds", replaced(20, 4), false},
        {"a negative row count", replaced(20, uint32_t(-1)), false},
        {"a model name longer than the file", replaced(48, 200), false},
        {"empty", "", false},
        {"a table", "M\nBench 2\nDAC\tPhase\n10\t0\n", false},
    };
    const std::wstring folder = FreshFolder(L"info-files");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::wstring path = folder + L"\\file.dat";
        WriteBytes(path, Bytes(c.bytes.begin(), c.bytes.end()));
        EXPECT_EQ(c.isInfo, IsCalibrationInfoFile(path));
    }
    EXPECT_FALSE(IsCalibrationInfoFile(folder + L"\\missing.dat"));

    // An archive of version 4 begins like an info file.
    Bytes archive;
    // The leading 4 matches an info file's version, so the file must be rejected on the rest of
    // its layout.
    for (const int32_t field : {4, 0, 1, 12, 2, 2, 1, 1})
        PutInt(archive, field);
    archive.push_back('A');
    for (const int32_t field : {1, 5, 200, 1, 7})
        PutInt(archive, field);
    PutRaw(archive, Deflate(Bytes{1, 2, 3, 4}));
    WriteBytes(folder + L"\\archive.dat", archive);
    EXPECT_FALSE(IsCalibrationInfoFile(folder + L"\\archive.dat"));
}
