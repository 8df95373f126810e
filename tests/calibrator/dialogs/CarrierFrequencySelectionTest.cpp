#include <cmath>

#include <gtest/gtest.h>

#include "calibrator/dialogs/CarrierFrequencySelection.h"
#include "calibrator/dialogs/FrequencySelectorDlg.h"
#include "tests/calibrator/dialogs/DialogTestSupport.h"
#include "tests/support/SeamGuard.h"

namespace
{
const int kWidth = 64, kHeight = 48;

// A horizontal cosine of period 8 pixels: dark spectrum pixels at (W/2 ± W/8, H/2) besides the zero frequency.
OCameraImages CosineFrame()
{
    OCameraImages images;
    EXPECT_TRUE(images.Init(false, 1, 8, kWidth, kHeight, 1));
    unsigned char* pixels = images.GetImage(0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[y * kWidth + x] = (unsigned char)(128.0 + 100.0 * std::cos(2.0 * M_PI * x / 8.0));
    return images;
}

ModalScript::Answer Select(float x0, float y0, float x1, float y1, int result = wxID_OK)
{
    return [=](wxDialog* dialog) {
        FrequencySelectorDlg* selector = dynamic_cast<FrequencySelectorDlg*>(dialog);
        EXPECT_TRUE(selector != nullptr);
        if (selector)
        {
            EXPECT_EQ(selector->spectrum->GetWidth(), 2 * (kWidth / 2) + 1);
            selector->selectionX0 = x0;
            selector->selectionY0 = y0;
            selector->selectionX1 = x1;
            selector->selectionY1 = y1;
        }
        return result;
    };
}
}  // namespace

TEST(SelectCarrierFrequency, TurnsTheDarkestPixelOfTheRectangleIntoTheFrequency)
{
    const OCameraImages images = CosineFrame();
    struct Case
    {
        const char* name;
        float x0, y0, x1, y1;
        float fx, fy;
    };
    const Case cases[] = {
        {"around the right carrier", 37.5f, 21.2f, 43.9f, 27.8f, 0.125f, 0.0f},
        {"same rectangle dragged backwards", 43.9f, 27.8f, 37.5f, 21.2f, 0.125f, 0.0f},
        {"around the left carrier", 20.2f, 20.0f, 28.0f, 26.0f, -0.125f, 0.0f},
        {"single pixel", 5.7f, 3.2f, 5.1f, 3.9f, (5.0f - 32.0f) / 64.0f, (3.0f - 24.0f) / 48.0f},
        {"reaching into the margin", -20.0f, -15.0f, 0.5f, 0.5f, -0.5f, -0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CarrierFrequency freq;
        ModalScript answers;
        answers.Then(Select(c.x0, c.y0, c.x1, c.y1));
        EXPECT_EQ(CarrierSelection::Selected, SelectCarrierFrequency(nullptr, images, freq));
        EXPECT_FLOAT_EQ(freq.fx, c.fx);
        EXPECT_FLOAT_EQ(freq.fy, c.fy);
    }
}

TEST(SelectCarrierFrequency, CancelLeavesTheFrequencyAndAMissedRectangleAsksAgain)
{
    const OCameraImages images = CosineFrame();
    CarrierFrequency freq;
    freq.fx = 0.3f;
    freq.fy = -0.2f;
    {
        ModalScript answers;
        answers.Then(Select(37.5f, 21.2f, 43.9f, 27.8f, wxID_CANCEL));
        EXPECT_EQ(CarrierSelection::Cancelled, SelectCarrierFrequency(nullptr, images, freq));
    }
    EXPECT_EQ(freq.fx, 0.3f);
    EXPECT_EQ(freq.fy, -0.2f);

    // Wholly beside the picture: no pixel to take, so the operator is told and the selector comes back.
    ModalScript answers;
    wxString told;
    answers.Then(Select(-30.0f, 10.0f, -5.0f, 20.0f)).Message(&told).Then(Select(37.5f, 21.2f, 43.9f, 27.8f));
    EXPECT_EQ(CarrierSelection::Selected, SelectCarrierFrequency(nullptr, images, freq));
    EXPECT_EQ(answers.Shown(), 3);
    EXPECT_FALSE(told.empty());
    EXPECT_FLOAT_EQ(freq.fx, 0.125f);
    EXPECT_FLOAT_EQ(freq.fy, 0.0f);
}

TEST(SelectCarrierFrequency, SpectrumThatCannotBeBuiltIsNotACancel)
{
    // As when the transform's buffer or plan cannot be had: the builder leaves the image invalid.
    const SeamGuard noSpectrum(SetSpectrumBuilderForTests, [](wxImage& out, const OCameraImages&) { out.Destroy(); },
                               nullptr);
    const OCameraImages images = CosineFrame();
    CarrierFrequency freq;
    freq.fx = 0.3f;
    ModalScript answers;
    EXPECT_EQ(CarrierSelection::NoSpectrum, SelectCarrierFrequency(nullptr, images, freq));
    EXPECT_EQ(0, answers.Shown()) << "no selector over a missing spectrum";
    EXPECT_EQ(0.3f, freq.fx);
}

// The zero frequency, the darkest pixel of every spectrum, is never the carrier: taken, it would give every
// image the phase 0 and store a flat calibration over a good one.
TEST(SelectCarrierFrequency, ZeroFrequencyIsNeverTheCarrier)
{
    const OCameraImages images = CosineFrame();
    // The zero frequency is pixel (32, 24) of the 65 x 48 spectrum, the carriers (24, 24) and (40, 24).
    struct Case
    {
        const char* name;
        float x0, y0, x1, y1;
        bool told;   // nothing but the zero frequency: no selection, the selector comes back
        float fx, fy;
    };
    const Case cases[] = {
        {"around the centre only", 32.2f, 24.3f, 32.9f, 24.8f, true, 0.125f, 0.0f},
        {"around the centre only, dragged backwards", 32.8f, 24.9f, 32.1f, 24.1f, true, 0.125f, 0.0f},
        {"over the centre and the blank pixels around it", 29.5f, 21.5f, 35.5f, 27.5f, true, 0.125f, 0.0f},
        {"around the centre and a carrier", 30.0f, 22.0f, 42.0f, 26.0f, false, 0.125f, 0.0f},
        {"around the centre and both carriers", 20.0f, 20.0f, 44.0f, 28.0f, false, -0.125f, 0.0f},
        {"around a carrier only", 37.5f, 21.2f, 43.9f, 27.8f, false, 0.125f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CarrierFrequency freq{0.3f, -0.2f};
        ModalScript answers;
        wxString text, caption;
        answers.Then(Select(c.x0, c.y0, c.x1, c.y1));
        if (c.told)   // chosen again, around the right carrier
            answers.Message(&text, &caption).Then(Select(37.5f, 21.2f, 43.9f, 27.8f));
        EXPECT_EQ(CarrierSelection::Selected, SelectCarrierFrequency(nullptr, images, freq));
        EXPECT_EQ(0u, answers.Remaining());
        EXPECT_EQ(c.told ? 3 : 1, answers.Shown());
        EXPECT_FLOAT_EQ(c.fx, freq.fx);
        EXPECT_FLOAT_EQ(c.fy, freq.fy);
        if (c.told)
        {
            EXPECT_EQ(_("No carrier frequency is selected. The zero frequency in the middle of the spectrum cannot "
                        "be the carrier: select the dark spot of the carrier beside it."),
                      text);
            EXPECT_EQ(_("Message"), caption);
        }
    }
    // Told, then cancelled: the frequency stays as it was.
    CarrierFrequency freq{0.3f, -0.2f};
    ModalScript answers;
    answers.Then(Select(32.0f, 24.0f, 32.5f, 24.5f)).Message().Then(Select(0, 0, 1, 1, wxID_CANCEL));
    EXPECT_EQ(CarrierSelection::Cancelled, SelectCarrierFrequency(nullptr, images, freq));
    EXPECT_EQ(0.3f, freq.fx);
    EXPECT_EQ(-0.2f, freq.fy);
}
