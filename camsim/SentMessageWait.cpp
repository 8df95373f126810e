#include "camsim/SentMessageWait.h"

void WaitAnsweringSentMessages(HANDLE handle)
{
    for (;;) {
        MSG msg;
        // Checking the queue delivers the sent messages; posted ones stay for the caller.
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        // MWMO_INPUTAVAILABLE: a message sent before this thread last looked at its queue still wakes it.
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
        if (woken != WAIT_OBJECT_0 + 1)
            return;
    }
}
