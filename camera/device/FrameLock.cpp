#include "camera/device/FrameLock.h"

void EnterAnsweringSentMessages(CRITICAL_SECTION& section)
{
    while (!TryEnterCriticalSection(&section))
    {
        // Only sent messages are dispatched here; posted ones stay queued.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}
