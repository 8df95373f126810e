#include "calibrator/core/CapturePace.h"

#include <algorithm>
#include <atomic>

#include <windows.h>

static_assert(kBehindCapturePriority == THREAD_PRIORITY_LOWEST, "the priority named in the header");

namespace
{
std::atomic<int> g_captures{0};
}

OCaptureUnderWay::OCaptureUnderWay()
{
    ++g_captures;
}

OCaptureUnderWay::~OCaptureUnderWay()
{
    --g_captures;
}

bool CaptureUnderWay()
{
    return g_captures.load() > 0;
}

OCapturePace::OCapturePace() : m_own(GetThreadPriority(GetCurrentThread())), m_current(m_own)
{
}

OCapturePace::~OCapturePace()
{
    if (m_current != m_own)
        SetThreadPriority(GetCurrentThread(), m_own);
}

void OCapturePace::Step()
{
    const int wanted = CaptureUnderWay() ? std::min(m_own, kBehindCapturePriority) : m_own;
    if (wanted != m_current && SetThreadPriority(GetCurrentThread(), wanted))
        m_current = wanted;
}
