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

OFrameLock::OFrameLock() : m_waiting(0), m_released(CreateEventA(nullptr, FALSE, FALSE, nullptr))
{
    InitializeCriticalSection(&m_section);
}

OFrameLock::~OFrameLock()
{
    DeleteCriticalSection(&m_section);
    if (m_released)
        CloseHandle(m_released);
}

void OFrameLock::Enter()
{
    if (TryEnterCriticalSection(&m_section))
        return;
    InterlockedIncrement(&m_waiting);
    while (!TryEnterCriticalSection(&m_section))
    {
        // Woken by the holder's Leave; the short time-out covers a Leave just before the count rose.
        // Only sent messages are dispatched here; posted ones stay queued.
        MsgWaitForMultipleObjects(m_released ? 1 : 0, &m_released, FALSE, 1, QS_SENDMESSAGE);
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    InterlockedDecrement(&m_waiting);
}

void OFrameLock::Leave()
{
    LeaveCriticalSection(&m_section);
    if (m_released && InterlockedCompareExchange(&m_waiting, 0, 0) != 0)
        SetEvent(m_released);
}

bool OFrameLock::EnterUnlessAwaited()
{
    if (InterlockedCompareExchange(&m_waiting, 0, 0) != 0)
        return false;
    EnterAnsweringSentMessages(m_section);
    // A thread that began to wait meanwhile goes first.
    if (InterlockedCompareExchange(&m_waiting, 0, 0) != 0)
    {
        Leave();
        return false;
    }
    return true;
}
