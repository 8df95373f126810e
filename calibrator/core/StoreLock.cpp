#include "calibrator/core/StoreLock.h"

#include <windows.h>

namespace
{
// A rewrite takes milliseconds; a copy that holds the lock this long is not rewriting anymore.
const DWORD kLongestWaitMs = 10000;

HANDLE StoreMutex()
{
    // One per session, shared by every copy of the program; a copy that ends while holding it leaves it
    // abandoned, and the next waiter gets it.
    static const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\VeskPhaseCalibratorCalibrationData");
    return mutex;
}
} // namespace

StoreLock::StoreLock() : m_held(false)
{
    const HANDLE mutex = StoreMutex();
    if (mutex == nullptr)
        return;
    const DWORD waited = WaitForSingleObject(mutex, kLongestWaitMs);
    m_held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

StoreLock::~StoreLock()
{
    if (m_held)
        ReleaseMutex(StoreMutex());
}
