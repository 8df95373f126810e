#pragma once

#include <windows.h>

// Enters the section; while it waits, the caller keeps answering messages that other
// threads send to its windows, since the holder may be sending one.
void EnterAnsweringSentMessages(CRITICAL_SECTION& section);

// Guards what the capture thread reads (frame buffers, parameter blocks, display
// header) against replacement by the GUI thread. Recursive, like any critical section.
class OFrameLock
{
public:
    OFrameLock() { InitializeCriticalSection(&m_section); }
    ~OFrameLock() { DeleteCriticalSection(&m_section); }
    OFrameLock(const OFrameLock&) = delete;
    OFrameLock& operator=(const OFrameLock&) = delete;

    // While it waits, the caller keeps answering messages that other threads send to
    // its windows: the capture thread may hold the lock while its drawing sends one.
    void Enter() { EnterAnsweringSentMessages(m_section); }
    void Leave() { LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION m_section;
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
