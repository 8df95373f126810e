#include "camera/window/ControlGroupFewValues.h"

std::string FormatFeatureValue(int value, float scale)
{
    char text[48];
    if (scale == 1.0f)
        std::snprintf(text, sizeof(text), "%d", value);
    else
    {
        std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(static_cast<float>(value) * scale));
        // A Russian C locale (set by the calibrator's wxLocale) would print a decimal comma.
        for (char* c = text; *c; ++c)
            if (*c == ',')
                *c = '.';
    }
    return text;
}
