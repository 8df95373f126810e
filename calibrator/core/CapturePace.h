#pragma once
// The camera sets the pace: work done beside a capture (an archive written while the next cycle
// captures) steps back while the capture is under way. Its threads run below normal priority then, and
// only as many of them go on as the machine has idle cores, one kept for the capture: a priority alone
// holds nothing back where the scheduler ignores it (Wine gives every thread the same share), and idle
// cores are what a lower priority would leave it. While the capturing thread waits for the camera (its
// exposure, its pauses) it leaves its own core, and one thread goes on there even on a machine without an
// idle core; it stops when the capture works again. Captures end, so the work always goes on after.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include <windows.h>

// The captures under way and how much of the work beside them goes on: the camera marks its captures
// here, the work beside them asks. The program has one, which the main dialog hands to its run's camera
// and, through the run, to the archive writer.
class OCaptureActivity
{
public:
    // idleCores gives the machine's idle cores since its previous call (none at the first); by default
    // they are measured. captureWaits tells whether the captures waited for the camera since its
    // previous call (not at the first); by default the capturing threads' own processor time tells it.
    explicit OCaptureActivity(std::function<double()> idleCores = MeasuredIdleCores(),
                              std::function<bool()> captureWaits = nullptr);
    ~OCaptureActivity();
    OCaptureActivity(const OCaptureActivity&) = delete;
    OCaptureActivity& operator=(const OCaptureActivity&) = delete;

    // Marks a capture under way on the calling thread for its lifetime; captures may overlap.
    class Capture
    {
    public:
        explicit Capture(OCaptureActivity& activity);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

    private:
        OCaptureActivity& m_activity;
    };

    bool UnderWay() const;
    // How many of workers threads of the work beside a capture go on now: all without a capture; during
    // one, those that the idle cores measured since the last look allow, and the capture's own core while
    // it waits for the camera.
    unsigned WorkersBeside(unsigned workers);

    // The machine's idle cores since the previous call of the function returned, on average.
    static std::function<double()> MeasuredIdleCores();

private:
    // The capturing threads ran on a processor for less than half the time since the previous call.
    bool CapturingThreadsWaited();

    std::atomic<int> m_captures{0};
    std::mutex m_mutex;
    const std::function<double()> m_idleCores;
    const std::function<bool()> m_captureWaits;
    // The threads that capture now (id and a handle for their processor times), and what the last
    // measurement of their processor time found.
    std::mutex m_threadsMutex;
    std::vector<std::pair<DWORD, HANDLE>> m_threads;
    uint64_t m_lastTicks = 0;
    std::chrono::steady_clock::time_point m_lastMeasured;
    std::chrono::steady_clock::time_point m_looked;
    unsigned m_running = 0;
};

// The rule behind WorkersBeside: running threads went on while the machine left idleCores cores idle. A
// machine without a whole idle core gets none; otherwise the running ones and the idle cores but one, kept
// for the capture. While the capture waits for the camera, at least one.
unsigned WorkersForIdleCores(double idleCores, unsigned running, unsigned workers, bool captureWaits = false);

// One thread of the work beside the captures of activity (none: it never steps back): Step before each
// piece of work sets the thread's priority below normal during a capture and back to what it was after;
// the priority is restored at the end.
class OCapturePace
{
public:
    explicit OCapturePace(const OCaptureActivity* activity);
    ~OCapturePace();
    OCapturePace(const OCapturePace&) = delete;
    OCapturePace& operator=(const OCapturePace&) = delete;

    void Step();

private:
    const OCaptureActivity* m_activity;
    int m_own;
    int m_current;
};

// The priority of the work beside a capture.
const int kBehindCapturePriority = -2;   // THREAD_PRIORITY_LOWEST
