// The calibration info file: a binary export of the current record, format version 4.
#include "calibrator/core/CalibrationInfoFile.h"

#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/core/WholeFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace
{
// The single format version written first and required by IsCalibrationInfoFile; the byte layout
// after it is fixed by WriteBinary.
const int32_t InfoFileVersion = 4;

// Writes the value's two's-complement bit pattern low byte first, so the file is little-endian on
// any host.
void PutInt(std::ostream& out, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    out.write(bytes, 4);
}

// Copies the float's raw bits into an integer with memcpy and writes them the way PutInt writes an
// integer.
void PutFloat(std::ostream& out, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutInt(out, static_cast<int32_t>(bits));
}

// Writes the length in characters, then each character as two bytes, low byte first; only the low
// 16 bits of each wchar_t are kept.
void PutText(std::ostream& out, const std::wstring& text)
{
    PutInt(out, static_cast<int32_t>(text.size()));
    for (wchar_t ch : text)
    {
        const char unit[2] = {char(ch & 0xFF), char((ch >> 8) & 0xFF)};
        out.write(unit, 2);
    }
}

// The 32-bit little-endian integer at offset; false when the file has no four bytes there.
bool GetIntAt(std::ifstream& in, int64_t offset, int32_t& value)
{
    unsigned char bytes[4];
    // A short read earlier sets eofbit or failbit, and seekg does nothing while failbit is set, so
    // clearing first makes each call independent of the one before.
    in.clear();
    in.seekg(offset);
    if (!in.read(reinterpret_cast<char*>(bytes), 4))
        return false;
    value = static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                 uint32_t(bytes[3]) << 24);
    return true;
}
} // namespace

// Offsets: version 0, frames 4, delay 8, sign 12, last index 16, row count 20, rows from 24 at 8
// bytes each. With 2 rows, model "AB" and controller "X", the model length is at 40, the capturing
// time at 48, the controller length at 52, and the file is 58 bytes, which is 36 + 8·2 + 2·(2+1).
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

bool IsCalibrationInfoFile(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::in | std::ios::binary);
    if (!in.seekg(0, std::ios::end))
        return false;
    const int64_t size = static_cast<int64_t>(in.tellg());
    // Offsets as the layout gives them: the rows from 24, then the model name's length, the model name,
    // the capturing time, the controller name's length and the controller name.
    int32_t version = 0, sign = 0, rows = 0, modelLength = 0, controllerLength = 0;
    if (!GetIntAt(in, 0, version) || version != InfoFileVersion || !GetIntAt(in, 12, sign) ||
        (sign != 0 && sign != 1) || !GetIntAt(in, 20, rows) || rows < 0)
        return false;
    const int64_t modelAt = 24 + 8 * int64_t(rows);
    if (!GetIntAt(in, modelAt, modelLength) || modelLength < 0)
        return false;
    // The model length's 4 bytes, then its characters, then the 4-byte capturing time that sits
    // between the two names.
    const int64_t controllerAt = modelAt + 4 + 2 * int64_t(modelLength) + 4;
    if (!GetIntAt(in, controllerAt, controllerLength) || controllerLength < 0)
        return false;
    // A file counts only if the controller name ends exactly at the last byte; trailing bytes or a
    // short file both fail.
    return controllerAt + 4 + 2 * int64_t(controllerLength) == size;
}

bool SaveCalibrationInfoFile(const std::wstring& path, const OCalibrationDataStorage& record)
{
    WholeFile file(path, false);
    if (!file.IsOpen())
        return false;
    record.WriteBinary(file.Stream());
    // The result is Commit's, so a write that fails midway is reported as false.
    return file.Commit();
}
