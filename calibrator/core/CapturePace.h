#pragma once
// The camera sets the pace: work done beside a capture (an archive written while the next cycle
// captures) steps back while the capture is under way. Its threads run below normal priority then, and
// only as many of them go on as the machine has idle cores, none on a machine without one: a priority
// alone holds nothing back where the scheduler ignores it (Wine gives every thread the same share), and
// idle cores are what a lower priority would leave it. Captures end, so the work always goes on after.
#include <cstdint>
#include <functional>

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

// How many of workers threads of the work beside a capture go on now: all without a capture; during
// one, those that the idle cores measured since the last look allow.
unsigned WorkersBesideCapture(unsigned workers);
// The rule behind it: running threads went on while the machine left idleCores cores idle. A machine
// without a whole idle core gets none; otherwise the running ones and the idle cores but one, kept for the
// capture.
unsigned WorkersForIdleCores(double idleCores, unsigned running, unsigned workers);
// Test seam: replaces the measurement of idle cores since the last call (null restores it).
void SetIdleCoresProbeForTests(std::function<double()> probe);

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
