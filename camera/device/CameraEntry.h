#pragma once

#include <cstdint>
#include <memory>

#include "camera/device/DcamApi.h"

// One listed camera: the manager's own copy of its parameter block.
struct CameraEntry
{
    CameraEntry();

    // Null until the DLL gave a block; such an entry counts as not initialised.
    std::unique_ptr<CameraParams> params;
    // InitCamera answered non-zero (and, during a list refresh, GetCameraParams answered 1).
    bool initialized;
    // Inquiry word of the pseudo-feature "Bits": range 0 to 2, manual; present on "usb" cameras.
    uint32_t bitsInquiry;
};
