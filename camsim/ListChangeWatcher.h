// Waits on the per-process named event of CamSimRequestListChange and reports each signal.
#pragma once

#include <windows.h>

#include <functional>

class ListChangeWatcher {
public:
    ListChangeWatcher() = default;
    ~ListChangeWatcher() { Stop(); }
    ListChangeWatcher(const ListChangeWatcher&) = delete;
    ListChangeWatcher& operator=(const ListChangeWatcher&) = delete;

    // onSignal runs on the watcher's thread. Starting a running watcher does nothing.
    bool Start(std::function<void()> onSignal);
    // Answers messages sent to the calling thread while it waits for the watcher to end.
    void Stop();

private:
    static DWORD WINAPI ThreadProc(LPVOID self);

    std::function<void()> m_onSignal;
    HANDLE m_signal = nullptr;
    HANDLE m_quit = nullptr;
    HANDLE m_thread = nullptr;
};
