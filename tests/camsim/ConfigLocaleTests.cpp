// The configuration's numbers read the same whatever the process's C locale: the calibrator's
// Russian interface switches it to decimal commas while the INI file keeps its points.
#include "CamSimFixture.h"
#include "DecimalCommaLocale.h"
#include "camsim/SimConfig.h"

using ConfigLocaleTest = CamSimTest;

// Each value is written with a decimal point, and a sign, leading space or exponent in some cases;
// the file is parsed only while DecimalCommaLocale is alive, so every number must still come out
// exactly as written.
TEST_F(ConfigLocaleTest, DecimalPointsReadUnderADecimalCommaLocale)
{
    const struct {
        const char* key;
        const char* text;
        double (*field)(const SimGlobalConfig&);
        double expected;
    } cases[] = {
        {"CarrierX", "0.07", [](const SimGlobalConfig& g) { return g.carrierX; }, 0.07},
        {"CarrierY", "0.03125", [](const SimGlobalConfig& g) { return g.carrierY; }, 0.03125},
        {"Mean", "0.35", [](const SimGlobalConfig& g) { return g.mean; }, 0.35},
        {"Contrast", "0.55", [](const SimGlobalConfig& g) { return g.contrast; }, 0.55},
        {"Noise", "0.02", [](const SimGlobalConfig& g) { return g.noise; }, 0.02},
        {"PhaseOffset", "-0.125", [](const SimGlobalConfig& g) { return g.phaseOffset; }, -0.125},
        {"StreamPhaseStep", " +0.015", [](const SimGlobalConfig& g) { return g.streamPhaseStep; }, 0.015},
        {"ResponseWavelengths", "1.25", [](const SimGlobalConfig& g) { return g.response.wavelengths; }, 1.25},
        {"ResponseScale", "1.2345e3", [](const SimGlobalConfig& g) { return g.response.scale; }, 1234.5},
        {"ResponseFullScale", "4000.5", [](const SimGlobalConfig& g) { return g.response.fullScale; }, 4000.5},
    };
    for (const auto& c : cases)
        Config(CAMSIM_SECTION, c.key, c.text);
    DecimalCommaLocale locale;
    // Fails rather than passing when no decimal-comma locale is available, since the test would
    // then prove nothing.
    ASSERT_TRUE(locale.Active()) << "no locale with a decimal comma to test with";
    const SimConfig config = LoadSimConfig(m_iniPath);
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.field(config.global), c.expected) << c.key << "=" << c.text;
}
