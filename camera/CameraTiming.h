#pragma once

#include <windows.h>

// Every sleep and time-out of the camera library goes through here, so that tests
// can run the same sequences faster. The product never changes the scale (1).
class OCameraTiming
{
public:
    static void SetScale(double scale);
    static double GetScale();
    static DWORD Scaled(DWORD ms);
    static void Sleep(DWORD ms);
};
