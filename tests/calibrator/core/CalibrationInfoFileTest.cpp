#include "calibrator/core/CalibrationDataStorage.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
std::string Export(const OCalibrationDataStorage& store)
{
    std::ostringstream out(std::ios::binary);
    store.WriteBinary(out);
    return out.str();
}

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
    ASSERT_EQ(70u, bytes.size());   // 36 + 8 * 2 + 2 * (2 + 7)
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
    EXPECT_EQ(std::string("\x0A\0\0\0", 4), bytes.substr(20, 4));
    EXPECT_EQ(std::string("\x0A\x0A\0\0", 4), bytes.substr(24, 4));
    EXPECT_EQ(std::string("\x1A\x04", 2), bytes.substr(28 + 80, 2));
    EXPECT_EQ(36u + 80u + 2u * (1u + 7u), bytes.size());
}
