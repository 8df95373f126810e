// Waiting for one of the DLL's own threads while answering messages sent to the waiting thread:
// a DLL thread may be inside SendMessageA towards a window of the caller's thread.
#pragma once

#include <windows.h>

// Waits without time-out until the handle is signalled.
void WaitAnsweringSentMessages(HANDLE handle);
