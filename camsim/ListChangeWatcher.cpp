/*
 * Runs one background thread that waits on a per-process named auto-reset event and calls the
 * stored callback each time it is signalled. The thread ends when a separate manual-reset quit
 * event is set. Start creates both events and the thread; Stop sets quit, waits for the thread and
 * closes every handle.
 */
#include "camsim/ListChangeWatcher.h"

#include "camsim/CamSim.h"
#include "camsim/SentMessageWait.h"

bool ListChangeWatcher::Start(std::function<void()> onSignal)
{
    if (m_thread)
        return true;
    char name[64];
    CamSimListChangeEventName(GetCurrentProcessId(), name, sizeof(name));
    m_onSignal = std::move(onSignal);
    m_signal = CreateEventA(nullptr, FALSE, FALSE, name);
    m_quit = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (m_signal && m_quit)
        m_thread = CreateThread(nullptr, 0, &ListChangeWatcher::ThreadProc, this, 0, nullptr);
    // Stop also cleans up a partial start, closing whichever event was created.
    if (!m_thread) {
        Stop();
        return false;
    }
    return true;
}

void ListChangeWatcher::Stop()
{
    if (m_thread) {
        SetEvent(m_quit);
        // The callback may be blocked sending to this thread, so plain waiting could hang.
        WaitAnsweringSentMessages(m_thread);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    if (m_signal) {
        CloseHandle(m_signal);
        m_signal = nullptr;
    }
    if (m_quit) {
        CloseHandle(m_quit);
        m_quit = nullptr;
    }
}

DWORD WINAPI ListChangeWatcher::ThreadProc(LPVOID self)
{
    ListChangeWatcher* watcher = static_cast<ListChangeWatcher*>(self);
    // Quit comes first: when both events are set, the lowest index is returned, so quit wins. A
    // failed wait also ends the loop.
    HANDLE handles[2] = {watcher->m_quit, watcher->m_signal};
    while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
        watcher->m_onSignal();
    return 0;
}
