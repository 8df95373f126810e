#include "camera/device/ManagerOperation.h"

namespace
{
// GUI thread only, like every operation of the manager.
int g_depth = 0;
// The list change held back; several fold into one, as the refresh rereads the whole list.
HWND g_deferredWindow = nullptr;
UINT g_deferredMessage = 0;
}

OManagerOperation::OManagerOperation()
{
    ++g_depth;
}

OManagerOperation::~OManagerOperation()
{
    if (--g_depth != 0 || !g_deferredWindow)
        return;
    const HWND window = g_deferredWindow;
    g_deferredWindow = nullptr;
    PostMessageA(window, g_deferredMessage, 0, 0);
}

bool OManagerOperation::Defer(HWND window, UINT message)
{
    if (g_depth == 0)
        return false;
    g_deferredWindow = window;
    g_deferredMessage = message;
    return true;
}
