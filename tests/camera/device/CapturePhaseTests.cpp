// A whole series from the simulated camera, measured the way the calibrator measures it.
#include "tests/camera/device/CameraTestSupport.h"

#include <cmath>

#include "calibrator/core/CameraImages.h"
#include "calibrator/core/PhaseExtraction.h"
#include "camera/device/LogWriter.h"
#include "camsim/CamSim.h"

namespace
{
using CapturePhaseTest = CameraTest;

// Wraps a phase difference into [-0.5, 0.5] wavelengths.
double Wrap(double wavelengths)
{
    // Rounds to the nearest whole wavelength and subtracts it, so 0.7 gives 0.7 - floor(1.2) =
    // -0.3 and exactly 0.5 gives 0.5 - 1 = -0.5.
    return wavelengths - std::floor(wavelengths + 0.5);
}
}

TEST_F(CapturePhaseTest, PhasesFollowTheSimulatedResponse)
{
    // Whole carrier periods across the image keep the measurement free of leakage.
    UseSimulator({{"CamSim.Count", "2"},
                  {"Camera0.Width", "160"},
                  {"Camera0.Height", "160"},
                  {"Camera1.Width", "160"},
                  {"Camera1.Height", "160"}});
    // The expected phases come from the same ini file the simulator was just set up with, so both
    // sides use one response curve.
    const CamSimResponse response = CamSimReadResponse(SimIniPath().c_str());
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));

    for (int camera : {0, 1})
    {
        manager.SelectCamera(camera);
        ASSERT_TRUE(manager.IsCurrentCameraCompatible());
        manager.StartStream();
        OCameraImages images;
        std::vector<uint32_t> dacValues;
        OLogWriter log;
        // A non-zero result fails here and prints what the capture logged.
        ASSERT_EQ(manager.CaptureImageDAC(&images, &dacValues, &dacValues, 0, 20, &log), 0) << log.GetText();
        EXPECT_TRUE(manager.m_streaming);
        // Fifty-nine values for the full 0..4095 range: 17 + 58 steps of 70 ends at 17 + 4060 =
        // 4077.
        ASSERT_EQ(images.GetCount(), 59);
        ASSERT_EQ(dacValues.size(), 59u);
        EXPECT_EQ(dacValues.front(), 17u);
        EXPECT_EQ(dacValues.back(), 4077u);

        CarrierFrequency carrier;
        carrier.fx = static_cast<float>(CAMSIM_DEFAULT_CARRIER_X);
        carrier.fy = static_cast<float>(CAMSIM_DEFAULT_CARRIER_Y);
        std::vector<float> series;
        ASSERT_TRUE(ComputePhaseSeries(images, carrier, series));
        ASSERT_EQ(series.size(), 59u);
        // Expected phases are taken relative to frame 0, so the test checks differences of the
        // simulated response, not its absolute phase.
        const double base = CamSimPhaseWavelengths(dacValues[0], response);
        for (size_t i = 0; i < series.size(); ++i)
        {
            const double expected = Wrap(CamSimPhaseWavelengths(dacValues[i], response) - base);
            // The difference is wrapped again so that values either side of the cut, such as 0.499
            // and -0.499, count as 0.002 apart.
            EXPECT_NEAR(Wrap(series[i] - expected), 0.0, 0.005) << "camera " << camera << " frame " << i;
        }
        manager.StopStream();
    }
}
