#pragma once
// Waiting for a bench's measuring process of its own.
#include <windows.h>

// Waits up to ten minutes for process (ending it after that), closes its handles and gives its exit code.
inline DWORD FinishChildProcess(PROCESS_INFORMATION& process)
{
    DWORD exitCode = 1;
    if (WaitForSingleObject(process.hProcess, 10 * 60 * 1000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}
