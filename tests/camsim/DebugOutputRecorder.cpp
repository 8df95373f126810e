/*
 * Captures, inside this process, the text passed to OutputDebugStringA. The constructor clears a
 * shared static list and installs a vectored handler first in line. The handler copies each
 * DBG_PRINTEXCEPTION_C string into the list under g_lock, and Lines hands back a copy taken under
 * the same lock. The list outlives each recorder and is only emptied by the next constructor.
 */
#include "DebugOutputRecorder.h"

#include <windows.h>

#include <cstring>

namespace {

SRWLOCK g_lock = SRWLOCK_INIT;

std::vector<std::string>& Recorded()
{
    static std::vector<std::string> lines;
    return lines;
}

LONG CALLBACK RecordDebugString(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (record->ExceptionCode == DBG_PRINTEXCEPTION_C && record->NumberParameters >= 2 &&
        record->ExceptionInformation[1]) {
        const char* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
        AcquireSRWLockExclusive(&g_lock);
        // Parameter 0 bounds the copy, so a string without a terminator inside that length is
        // still cut there.
        Recorded().emplace_back(text, strnlen(text, record->ExceptionInformation[0]));
        ReleaseSRWLockExclusive(&g_lock);
    }
    return EXCEPTION_CONTINUE_SEARCH;  // OutputDebugStringA goes on as without a recorder
}

}  // namespace

DebugOutputRecorder::DebugOutputRecorder()
{
    AcquireSRWLockExclusive(&g_lock);
    Recorded().clear();
    ReleaseSRWLockExclusive(&g_lock);
    // The argument 1 puts this handler ahead of the others, so it sees the string before any other
    // handler does.
    m_handler = AddVectoredExceptionHandler(1, &RecordDebugString);
}

DebugOutputRecorder::~DebugOutputRecorder()
{
    if (m_handler)
        RemoveVectoredExceptionHandler(m_handler);
}

std::vector<std::string> DebugOutputRecorder::Lines() const
{
    AcquireSRWLockExclusive(&g_lock);
    std::vector<std::string> lines = Recorded();
    ReleaseSRWLockExclusive(&g_lock);
    return lines;
}
