#pragma once
// The clock that times a run's captures, in milliseconds from an arbitrary start.
#include <cstdint>
#include <functional>

// The program's clock: the steady clock.
int64_t RunClockMs();
using RunClock = std::function<int64_t()>;
