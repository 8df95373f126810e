#include "calibrator/run/RunClock.h"

#include <chrono>

namespace
{
int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

RunClock& CurrentClock()
{
    static RunClock clock = SteadyMs;
    return clock;
}
}

int64_t RunClockMs()
{
    return CurrentClock()();
}

RunClock SetRunClockForTests(RunClock clock)
{
    RunClock previous = CurrentClock();
    CurrentClock() = clock ? clock : RunClock(SteadyMs);
    return previous;
}
