/*
 * Steady-clock milliseconds; only differences between readings mean anything.
 */
#include "calibrator/run/RunClock.h"

#include <chrono>

int64_t RunClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
