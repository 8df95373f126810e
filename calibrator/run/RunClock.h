#pragma once
// The clock that times a run's captures, in milliseconds from an arbitrary start.
#include <cstdint>
#include <functional>

int64_t RunClockMs();
// Test seam: replaces the clock (null restores it) and returns the one in use.
using RunClock = std::function<int64_t()>;
RunClock SetRunClockForTests(RunClock clock);
