#include "camsim/SentMessageWait.h"

void WaitAnsweringSentMessages(HANDLE handle)
{
    for (;;) {
        const DWORD woken = MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_SENDMESSAGE);
        if (woken != WAIT_OBJECT_0 + 1)
            return;
        MSG msg;
        // Checking the queue delivers the sent messages; posted ones stay for the caller.
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}
