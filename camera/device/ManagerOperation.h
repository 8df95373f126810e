#pragma once

#include <windows.h>

// Marks an operation of the camera manager on the GUI thread. While it waits for the frame lock or
// sits in a DLL call, the thread answers messages sent to its windows, and the DLL may send its
// camera-list change just then: a refresh at that moment would replace the list under the operation
// (and under any entry its caller holds). Such a change is held back and posted to the event window
// again once the outermost operation has returned. Operations nest.
class OManagerOperation
{
public:
    OManagerOperation();
    ~OManagerOperation();
    OManagerOperation(const OManagerOperation&) = delete;
    OManagerOperation& operator=(const OManagerOperation&) = delete;

    // True when an operation is under way: the message then reaches the window again, posted, after it.
    static bool Defer(HWND window, UINT message);
};
