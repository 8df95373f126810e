#include <climits>

#include <gtest/gtest.h>

#include "calibrator/app/DelayConversion.h"

namespace
{
int StepsOfText(const wchar_t* text)
{
    return DelayMsToSteps(ParseDelayText(text));
}

// The texts that a row of clicks shows, each click reading the text the previous one wrote.
std::vector<std::wstring> Clicks(std::wstring text, float (*step)(float), int count)
{
    std::vector<std::wstring> shown;
    for (int i = 0; i < count; ++i)
    {
        text = FormatDelay(step(ParseDelayText(text)));
        shown.push_back(text);
    }
    return shown;
}
}

TEST(DelayConversion, TextToStepsInSinglePrecision)
{
    const struct
    {
        const wchar_t* text;
        int steps;
    } cases[] = {
        {L"138.78414", 1100}, {L"138.91032", 1101}, {L"10000", 79260}, {L"10000.028", 79260},
        {L"20000", 79260},    {L"50000", 79260},    {L"20", 159},       {L"0", 0},
        {L"-100", -792},      {L"abc", 0},          {L"", 0},           {L"  138.78414ms", 1100},
        {L"-1e30", INT_MIN},  // below the int range: the lowest count, not an undefined conversion
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.steps, StepsOfText(c.text)) << "text \"" << std::string(c.text, c.text + wcslen(c.text)) << "\"";
}

TEST(DelayConversion, StepButtonsWalkWholeQuantaWithinTheLimits)
{
    using List = std::vector<std::wstring>;
    EXPECT_EQ((List{L"138.91", L"139.036", L"139.163"}), Clicks(L"138.78414", StepDelayUp, 3));
    EXPECT_EQ((List{L"138.784", L"138.784"}), Clicks(L"138.78414", StepDelayDown, 2));
    EXPECT_EQ((List{L"9999.9", L"9999.78"}), Clicks(L"10000", StepDelayDown, 2));
    EXPECT_EQ((List{L"10000"}), Clicks(L"9999.9", StepDelayUp, 1));
    EXPECT_EQ((List{L"9999.9"}), Clicks(L"20000", StepDelayDown, 1));
    EXPECT_EQ((List{L"10000"}), Clicks(L"20000", StepDelayUp, 1));
    for (const wchar_t* text : {L"0", L"-5", L"", L"abc"})
    {
        EXPECT_EQ((List{L"138.784"}), Clicks(text, StepDelayDown, 1));
        EXPECT_EQ((List{L"138.91"}), Clicks(text, StepDelayUp, 1));
    }
    // 1000 ms lies between two multiples of the quantum: the steps go one quantum beyond the nearest.
    const int nearest = DelayMsToSteps(1000.0f);
    EXPECT_EQ(FormatDelay(static_cast<float>(nearest + 1) * DELAY_QUANTUM_MS), Clicks(L"1000", StepDelayUp, 1)[0]);
    EXPECT_EQ(FormatDelay(static_cast<float>(nearest - 1) * DELAY_QUANTUM_MS), Clicks(L"1000", StepDelayDown, 1)[0]);
}
