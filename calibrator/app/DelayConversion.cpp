#include "calibrator/app/DelayConversion.h"

#include <climits>
#include <locale>
#include <sstream>

namespace
{
const float MIN_DELAY_MS = 138.78415f;      // 1100 steps
const float STEP_DOWN_FLOOR = 138.91032f;   // slightly above 1101 steps
const float STEP_UP_CEILING = 9999.902f;    // one step below the longest delay

int RoundToSteps(float ms)
{
    const float steps = ms / DELAY_QUANTUM_MS + 0.5f;
    // No lower limit applies, but a float below the int range has no int value: keep the lowest.
    if (steps <= static_cast<float>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(steps);
}
}

float ParseDelayText(const std::wstring& text)
{
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    // A failed extraction leaves 0, or the largest float for a number out of range.
    float value = 0.0f;
    in >> value;
    return value;
}

int DelayMsToSteps(float ms)
{
    if (ms > MAX_DELAY_MS)
        ms = MAX_DELAY_MS;
    return RoundToSteps(ms);
}

float StepDelayUp(float ms)
{
    if (ms > STEP_UP_CEILING)
        return MAX_DELAY_MS;
    if (ms < MIN_DELAY_MS)
        ms = MIN_DELAY_MS;
    return static_cast<float>(RoundToSteps(ms) + 1) * DELAY_QUANTUM_MS;
}

float StepDelayDown(float ms)
{
    if (ms < STEP_DOWN_FLOOR)
        return MIN_DELAY_MS;
    if (ms > MAX_DELAY_MS)
        ms = MAX_DELAY_MS;
    return static_cast<float>(RoundToSteps(ms) - 1) * DELAY_QUANTUM_MS;
}

std::wstring FormatDelay(float ms)
{
    std::wostringstream out;
    out.imbue(std::locale::classic());
    out << ms;
    return out.str();
}
