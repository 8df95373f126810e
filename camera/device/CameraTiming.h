#pragma once

#include <windows.h>

// Every fixed sleep of the camera library goes through here, so that tests can run the
// same sequences faster. The product never changes the scale (1). Waits that end on an
// event keep their full time-out.
class OCameraTiming
{
public:
    static void SetScale(double scale);
    static DWORD Scaled(DWORD ms);
    static void Sleep(DWORD ms);
};
