#include "camera/device/FrameLock.h"

namespace
{
// Dispatches the sent messages that wait for this thread; posted ones stay queued.
void AnswerSentMessages()
{
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}
} // namespace

void EnterAnsweringSentMessages(CRITICAL_SECTION& section)
{
    while (!TryEnterCriticalSection(&section))
    {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
        AnswerSentMessages();
    }
}

OFrameLock::OFrameLock()
    : m_waiting(0), m_released(CreateEventA(nullptr, FALSE, FALSE, nullptr)), m_observer(nullptr)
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
    if (m_observer)
        m_observer->OnTryFailed();
    // Counted before the next try: a Leave after that try sees the count and wakes this thread, and
    // one before it has left the section free for the try. No wake-up is lost, so the wait needs no
    // time-out (only a lock without its event polls).
    InterlockedIncrement(&m_waiting);
    while (!TryEnterCriticalSection(&m_section))
    {
        if (m_observer)
            m_observer->OnSleep();
        // Pending sent messages wake it too (MWMO_INPUTAVAILABLE), seen before or not; they are answered
        // only then, so that a wake-up by Leave goes straight to the next try.
        const DWORD woken = MsgWaitForMultipleObjectsEx(m_released ? 1 : 0, &m_released, m_released ? INFINITE : 1,
                                                        QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
        if (!m_released || woken != WAIT_OBJECT_0)
            AnswerSentMessages();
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
