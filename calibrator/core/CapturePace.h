#pragma once
// The camera sets the pace: work done beside a capture (an archive written while the next cycle
// captures) steps back while the capture is under way. Its threads run below normal priority then, and
// all but one of them wait, since a priority alone holds nothing back where the scheduler ignores it
// (Wine gives every thread the same share), while one thread keeps the work moving.
#include <cstdint>

// Marks a capture under way for its lifetime; captures may overlap.
class OCaptureUnderWay
{
public:
    OCaptureUnderWay();
    ~OCaptureUnderWay();
    OCaptureUnderWay(const OCaptureUnderWay&) = delete;
    OCaptureUnderWay& operator=(const OCaptureUnderWay&) = delete;
};

bool CaptureUnderWay();

// One thread of the work beside a capture: Step before each piece of work sets the thread's priority
// below normal during a capture and back to what it was after; the priority is restored at the end.
class OCapturePace
{
public:
    OCapturePace();
    ~OCapturePace();
    OCapturePace(const OCapturePace&) = delete;
    OCapturePace& operator=(const OCapturePace&) = delete;

    void Step();

private:
    int m_own;
    int m_current;
};

// The priority of the work beside a capture.
const int kBehindCapturePriority = -2;   // THREAD_PRIORITY_LOWEST
