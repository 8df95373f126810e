#include <cmath>

#include <gtest/gtest.h>
#include <windows.h>

#include "calibrator/dialogs/CarrierFrequencySelection.h"
#include "calibrator/dialogs/FrequencySelectorDlg.h"
#include "tests/calibrator/dialogs/DialogTestSupport.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/PressOkInTheBox.h"
#include "tests/support/SeamGuard.h"

namespace
{
const int kWidth = 64, kHeight = 48;

// A horizontal cosine of period 8 pixels: dark spectrum pixels at (W/2 ± W/8, H/2) besides the zero
// frequency; and a fainter checkerboard, whose frequency (W/2, H/2) shows in the corner pixels (0, 0) and
// (W, 0). Every other row is blank.
OCameraImages CosineFrame()
{
    OCameraImages images;
    EXPECT_TRUE(images.Init(false, 1, 8, kWidth, kHeight, 1));
    unsigned char* pixels = images.GetImage(0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[y * kWidth + x] =
                (unsigned char)(128.0 + 80.0 * std::cos(2.0 * M_PI * x / 8.0) + ((x + y) % 2 ? -20.0 : 20.0));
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
        {"single pixel", 40.7f, 24.2f, 40.1f, 24.9f, 0.125f, 0.0f},
        {"single pixel of the checkerboard", 64.7f, 0.2f, 64.1f, 0.9f, 0.5f, -0.5f},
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

namespace
{
// What the operator is told of a rectangle that holds no carrier, in either language.
struct Refusal
{
    const char* english;
    const char* russian;
};
const Refusal kZeroFrequencyOnly{
    "No carrier frequency is selected: the rectangle shows no energy but the zero frequency in the middle of the "
    "spectrum, which cannot be the carrier.\nSelect the dark spot of the carrier.",
    "Несущая частота не выбрана: в прямоугольнике нет энергии, кроме нулевой частоты в центре спектра, которая "
    "не может быть несущей.\nВыделите тёмное пятно несущей частоты."};
const Refusal kNoEnergy{"No carrier frequency is selected: the rectangle shows no energy.\nSelect the dark spot of "
                        "the carrier.",
                        "Несущая частота не выбрана: в прямоугольнике нет энергии.\nВыделите тёмное пятно несущей "
                        "частоты."};
const Refusal kBesideTheSpectrum{"No carrier frequency is selected: the rectangle lies beside the spectrum.\nSelect "
                                 "the dark spot of the carrier.",
                                 "Несущая частота не выбрана: прямоугольник лежит вне спектра.\nВыделите тёмное "
                                 "пятно несущей частоты."};
}  // namespace

// The zero frequency, the darkest pixel of every spectrum, is never the carrier: taken, it would give every
// image the phase 0 and store a flat calibration over a good one. A rectangle that holds no carrier is
// refused with what it holds instead: the zero frequency only, no energy at all, or nothing of the
// spectrum; in English and in Russian.
TEST(SelectCarrierFrequency, ZeroFrequencyIsNeverTheCarrier)
{
    const OCameraImages images = CosineFrame();
    // The zero frequency is pixel (32, 24) of the 65 x 48 spectrum, the carriers (24, 24) and (40, 24).
    struct Case
    {
        const char* name;
        float x0, y0, x1, y1;
        const Refusal* told;   // no selection: the selector comes back
        float fx, fy;
    };
    const Case cases[] = {
        {"around the centre only", 32.2f, 24.3f, 32.9f, 24.8f, &kZeroFrequencyOnly, 0.125f, 0.0f},
        {"around the centre only, dragged backwards", 32.8f, 24.9f, 32.1f, 24.1f, &kZeroFrequencyOnly, 0.125f, 0.0f},
        {"over the centre and the blank pixels around it", 29.5f, 21.5f, 35.5f, 27.5f, &kZeroFrequencyOnly, 0.125f,
         0.0f},
        {"around the centre and a carrier", 30.0f, 22.0f, 42.0f, 26.0f, nullptr, 0.125f, 0.0f},
        {"around the centre and both carriers", 20.0f, 20.0f, 44.0f, 28.0f, nullptr, -0.125f, 0.0f},
        {"around a carrier only", 37.5f, 21.2f, 43.9f, 27.8f, nullptr, 0.125f, 0.0f},
        {"blank, away from the centre", 5.0f, 3.0f, 12.5f, 9.5f, &kNoEnergy, 0.125f, 0.0f},
        {"one blank pixel", 50.2f, 40.2f, 50.8f, 40.8f, &kNoEnergy, 0.125f, 0.0f},
        {"wholly beside the picture", -30.0f, 10.0f, -5.0f, 20.0f, &kBesideTheSpectrum, 0.125f, 0.0f},
    };
    for (const bool russian : {false, true})
    {
        UseRussianTexts(russian);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.name << (russian ? ", Russian" : ", English"));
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
                EXPECT_EQ(wxString::FromUTF8(russian ? c.told->russian : c.told->english), text);
                EXPECT_EQ(russian ? wxString::FromUTF8("Сообщение") : wxString(wxT("Message")), caption);
            }
        }
    }
    UseRussianTexts(false);
    // Told, then cancelled: the frequency stays as it was.
    CarrierFrequency freq{0.3f, -0.2f};
    ModalScript answers;
    answers.Then(Select(32.0f, 24.0f, 32.5f, 24.5f)).Message().Then(Select(0, 0, 1, 1, wxID_CANCEL));
    EXPECT_EQ(CarrierSelection::Cancelled, SelectCarrierFrequency(nullptr, images, freq));
    EXPECT_EQ(0.3f, freq.fx);
    EXPECT_EQ(-0.2f, freq.fy);
}

namespace
{
// A drag on the selector's panel from spectrum pixel (x0, y0) to (x1, y1), through the panel's handlers.
void DragOnSpectrum(FrequencySelectorDlg& selector, float x0, float y0, float x1, float y1)
{
    const auto send = [&selector](wxEventType type, float x, float y) {
        int px = 0, py = 0;
        selector.SpectrumToPanel(x + 0.5f, y + 0.5f, px, py);
        wxMouseEvent event(type);
        event.SetEventObject(selector.panel);
        event.SetId(selector.panel->GetId());
        event.m_x = px;
        event.m_y = py;
        event.m_leftDown = type != wxEVT_LEFT_UP;
        selector.panel->GetEventHandler()->ProcessEvent(event);
    };
    send(wxEVT_LEFT_DOWN, x0, y0);
    send(wxEVT_MOTION, x1, y1);
    send(wxEVT_LEFT_UP, x1, y1);
}

// Lets a message box show for real; tells whether wxWidgets was asked to show it over the selector.
ModalScript::Answer ShowForReal(bool* overSelector)
{
    return [overSelector](wxDialog* box) {
        *overSelector = dynamic_cast<FrequencySelectorDlg*>(box->GetParent()) != nullptr;
        return int(wxID_NONE);
    };
}

// "Ok" on the selector's rectangle, which is refused: the real box that tells so, owned by the selector,
// is pressed as the operator would. Where the selector and the box stood.
struct Told
{
    RECT selector, box;
};
Told RefuseThroughTheBox(FrequencySelectorDlg& selector)
{
    Told told{};
    const HWND window = static_cast<HWND>(selector.GetHWND());
    GetWindowRect(window, &told.selector);
    const PressOkInTheBox operatorPressesOk(window);
    ClickButton(selector.okButton);
    EXPECT_TRUE(operatorPressesOk.Pressed()) << "no box over the selector";
    told.box = operatorPressesOk.BoxRect();
    return told;
}

void ExpectCentredOnTheSelector(const Told& told)
{
    EXPECT_NEAR((told.selector.left + told.selector.right) / 2, (told.box.left + told.box.right) / 2, 2);
    EXPECT_NEAR((told.selector.top + told.selector.bottom) / 2, (told.box.top + told.box.bottom) / 2, 2);
}
}  // namespace

// A refused rectangle is told over the selector, which stays open as the operator left it (zoom and
// scroll position) for another rectangle; it is not closed and opened again fitted to the whole spectrum.
TEST(SelectCarrierFrequency, RefusalIsToldOverTheSelectorWhichKeepsItsView)
{
    const OCameraImages images = CosineFrame();
    CarrierFrequency freq;
    ModalScript answers;
    bool firstOverSelector = false, secondOverSelector = false;
    Told first{}, second{};
    answers
        .Inside([&first, &second](wxDialog* dialog) {
            FrequencySelectorDlg* selector = dynamic_cast<FrequencySelectorDlg*>(dialog);
            ASSERT_TRUE(selector != nullptr);
            ClickButton(selector->FindWindow(FrequencySelectorDlgBase::ID_ZOOM_IN));
            ClickButton(selector->FindWindow(FrequencySelectorDlgBase::ID_ZOOM_IN));
            wxScrollWinEvent down(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
            down.SetEventObject(selector->panel);
            selector->panel->GetEventHandler()->ProcessEvent(down);
            const float zoom = selector->zoom;
            const int viewX = selector->viewX, viewY = selector->viewY, viewWidth = selector->viewWidth;
            ASSERT_LT(viewWidth, selector->spectrum->GetWidth()) << "zoomed in";
            ASSERT_GT(viewY, 0) << "scrolled";
            // Away from its parent and from the screen's centre, where a box placed otherwise would stand.
            selector->Move(700, 550);

            DragOnSpectrum(*selector, 33, 26, 35, 27);   // blank, beside the centre
            selector->okButton->SetFocus();   // as a click on it leaves it
            first = RefuseThroughTheBox(*selector);
            EXPECT_TRUE(selector->IsShown()) << "the selector stays open";
            EXPECT_EQ(zoom, selector->zoom);
            EXPECT_EQ(viewX, selector->viewX);
            EXPECT_EQ(viewY, selector->viewY);
            EXPECT_FALSE(selector->okButton->IsEnabled()) << "the refused rectangle is gone";
            // Not on "Cancel", where the next Return would end the run.
            EXPECT_EQ(selector->panel, wxWindow::FindFocus());

            // Refused again with the selector elsewhere: every box, not only the program's first, stands
            // on it.
            selector->Move(150, 120);
            DragOnSpectrum(*selector, 33, 26, 35, 27);
            second = RefuseThroughTheBox(*selector);

            DragOnSpectrum(*selector, 38, 22, 42, 26);   // around the right carrier
            ClickButton(selector->okButton);
        })
        .Then(ShowForReal(&firstOverSelector))
        .Then(ShowForReal(&secondOverSelector));
    {
        // The main dialog in the screen's corner.
        wxDialog mainDialog(nullptr, wxID_ANY, wxT("Main"), wxPoint(0, 0), wxSize(300, 200));
        mainDialog.Show();
        EXPECT_EQ(CarrierSelection::Selected, SelectCarrierFrequency(&mainDialog, images, freq));
    }
    EXPECT_EQ(0u, answers.Remaining());
    EXPECT_EQ(3, answers.Shown());
    EXPECT_FLOAT_EQ(0.125f, freq.fx);
    EXPECT_FLOAT_EQ(0.0f, freq.fy);

    EXPECT_TRUE(firstOverSelector);
    EXPECT_TRUE(secondOverSelector);
    // Centred on the selector, not placed at the screen's corner or where the box's template puts it.
    {
        SCOPED_TRACE("first refusal");
        ExpectCentredOnTheSelector(first);
    }
    {
        SCOPED_TRACE("second refusal");
        ExpectCentredOnTheSelector(second);
    }
}
