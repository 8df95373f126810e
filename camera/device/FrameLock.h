#pragma once

#include <windows.h>

// Enters the section; while it waits, the caller keeps answering messages that other
// threads send to its windows, since the holder may be sending one.
void EnterAnsweringSentMessages(CRITICAL_SECTION& section);

// Told, on the thread that waits in OFrameLock::Enter, where that wait stands; tests use it to hold
// a waiter at those points while another thread releases the lock.
class IFrameLockWaitObserver
{
public:
    // The first try failed; the thread does not count as waiting yet.
    virtual void OnTryFailed() = 0;
    // The thread counts as waiting, has tried once more in vain and now sleeps until a Leave wakes it.
    virtual void OnSleep() = 0;

protected:
    ~IFrameLockWaitObserver() = default;
};

// Guards what the capture thread reads (frame buffers, parameter blocks, display
// header) against replacement by the GUI thread. Recursive, like any critical section.
class OFrameLock
{
public:
    OFrameLock();
    ~OFrameLock();
    OFrameLock(const OFrameLock&) = delete;
    OFrameLock& operator=(const OFrameLock&) = delete;

    // While it waits, the caller keeps answering messages that other threads send to
    // its windows: the capture thread may hold the lock while its drawing sends one.
    void Enter();
    // Wakes a thread that waits in Enter.
    void Leave();
    // For the capture thread's drawing passes: false, without the lock, while another thread
    // waits for it. A pass that would re-take the lock at once would otherwise keep the GUI
    // thread waiting for as long as frames come faster than they are drawn.
    bool EnterUnlessAwaited();

    void SetWaitObserver(IFrameLockWaitObserver* observer) { m_observer = observer; }

private:
    CRITICAL_SECTION m_section;
    volatile LONG m_waiting;   // threads inside Enter that do not hold the lock yet
    HANDLE m_released;         // auto-reset: set by Leave while a thread waits in Enter
    IFrameLockWaitObserver* m_observer;
};

class OFrameLockGuard
{
public:
    explicit OFrameLockGuard(OFrameLock& lock) : m_lock(lock) { m_lock.Enter(); }
    ~OFrameLockGuard() { m_lock.Leave(); }
    OFrameLockGuard(const OFrameLockGuard&) = delete;
    OFrameLockGuard& operator=(const OFrameLockGuard&) = delete;

private:
    OFrameLock& m_lock;
};
