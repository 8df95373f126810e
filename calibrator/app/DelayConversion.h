#pragma once

#include <string>

// The capture delay is entered in milliseconds and handed on as a count of delay steps.
// All arithmetic is single precision, as the stored values were always computed.
const float DELAY_QUANTUM_MS = 0.1261674f;
// Longest delay: 79260 steps.
const float MAX_DELAY_MS = 10000.028f;

// The number at the start of text (leading white space skipped, C locale); 0 when it starts with none.
float ParseDelayText(const std::wstring& text);
// Steps for a delay in ms, limited to MAX_DELAY_MS; no lower limit.
int DelayMsToSteps(float ms);
// One step up or down from the text's delay, kept between 1100 and 79260 steps.
float StepDelayUp(float ms);
float StepDelayDown(float ms);
// Stream notation of a float: at most 6 significant digits, trailing zeros dropped.
std::wstring FormatDelay(float ms);
