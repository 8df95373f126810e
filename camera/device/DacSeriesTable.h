// The DAC values of a stepped capture and the table that the camera steps through.
#pragma once

#include <cstdint>

#include "camera/device/DcamApi.h"

constexpr int DAC_SERIES_FRAMES = 59;   // frames of one stepped capture; the table spans 58 steps

struct DacSeriesTable
{
    uint16_t values[DAC_SERIES_FRAMES];    // DAC value of frame i of the series
    uint16_t entries[DAC_TABLE_ENTRIES];   // the camera's table: entry k is the value of locked frame k
};

// Spreads the series over the range of a feature's inquiry word (max - min), the minimum not added:
// value i = (range mod 58) / 2 + i * (range / 58). A "usb" camera's table starts with frame 0; the
// others lock a leading frame first, which takes value 0 as well. Entries past the series hold their
// own index.
DacSeriesTable MakeDacSeriesTable(uint32_t rangeInquiry, bool usb);
