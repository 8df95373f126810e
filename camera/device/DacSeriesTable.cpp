/*
 * Builds the stepped-capture DAC values from a feature's inquiry range, then the camera table that
 * places them after an optional leading frame.
 */
#include "camera/device/DacSeriesTable.h"

DacSeriesTable MakeDacSeriesTable(uint32_t rangeInquiry, bool usb)
{
    const int range = static_cast<int>(DcamInquiryMax(rangeInquiry)) - static_cast<int>(DcamInquiryMin(rangeInquiry));
    const int step = range / (DAC_SERIES_FRAMES - 1);
    // Centres the leftover: range 4095 gives step 70, offset 17, last value 4077.
    const int offset = range % (DAC_SERIES_FRAMES - 1) / 2;
    DacSeriesTable table = {};
    const int first = usb ? 0 : 1;
    for (int i = 0; i < DAC_SERIES_FRAMES; ++i)
    {
        table.values[i] = static_cast<uint16_t>(offset + i * step);
        table.entries[first + i] = table.values[i];
    }
    // Without "usb", the leading locked frame repeats series value 0.
    table.entries[0] = table.values[0];
    // Entries past the series hold their own index.
    for (int k = first + DAC_SERIES_FRAMES; k < DAC_TABLE_ENTRIES; ++k)
        table.entries[k] = static_cast<uint16_t>(k);
    return table;
}
