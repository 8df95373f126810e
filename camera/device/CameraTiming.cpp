/*
 * Scales fixed sleeps by one process-wide factor, negatives clamped to 0 and rounded: scale 0.25
 * turns Sleep(1000) into 250 ms.
 */
#include "camera/device/CameraTiming.h"

namespace
{
double g_timingScale = 1.0;
}

void OCameraTiming::SetScale(double scale)
{
    g_timingScale = scale < 0 ? 0 : scale;
}

DWORD OCameraTiming::Scaled(DWORD ms)
{
    if (g_timingScale == 1.0)
        return ms;
    return static_cast<DWORD>(ms * g_timingScale + 0.5);
}

void OCameraTiming::Sleep(DWORD ms)
{
    ::Sleep(Scaled(ms));
}
