// The calibration info file: a binary export of the current record, format version 4.
#include "calibrator/core/CalibrationInfoFile.h"

#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/core/WholeFile.h"

#include <cstdint>
#include <cstring>

namespace
{
const int32_t InfoFileVersion = 4;

void PutInt(std::ostream& out, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    out.write(bytes, 4);
}

void PutFloat(std::ostream& out, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutInt(out, static_cast<int32_t>(bits));
}

void PutText(std::ostream& out, const std::wstring& text)
{
    PutInt(out, static_cast<int32_t>(text.size()));
    for (wchar_t ch : text)
    {
        const char unit[2] = {char(ch & 0xFF), char((ch >> 8) & 0xFF)};
        out.write(unit, 2);
    }
}
} // namespace

void OCalibrationDataStorage::WriteBinary(std::ostream& out) const
{
    PutInt(out, InfoFileVersion);
    PutInt(out, AdditionalFramesNumber);
    PutInt(out, DelayTime);
    PutInt(out, PhaseSign ? 1 : 0);
    PutInt(out, LastVoltageIndex);
    PutInt(out, static_cast<int32_t>(CalibrationTable.size()));
    for (const CalibrationRow& row : CalibrationTable)
    {
        PutInt(out, row.DACValue);
        PutFloat(out, row.PhaseValue);
    }
    PutText(out, CameraModelName);
    PutInt(out, CapturingTime);
    PutText(out, ControllerName);
}

bool SaveCalibrationInfoFile(const std::wstring& path, const OCalibrationDataStorage& record)
{
    WholeFile file(path, false);
    if (!file.IsOpen())
        return false;
    record.WriteBinary(file.Stream());
    return file.Commit();
}
