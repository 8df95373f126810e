/*
 * Tests the dialog in which a rectangle is dragged over a spectrum image, by checking its zoom and
 * view fields directly, the picture it renders, its scroll handling, mouse selection and how its
 * modal loop ends. The helpers build grey or per-pixel-coded spectra and send mouse and scroll
 * events straight to the panel's event handler, so no real input is needed and the fields are
 * updated when each call returns. The view is described by viewX/viewY/viewWidth/viewHeight, the
 * visible part in spectrum pixels. zoom gives panel pixels per spectrum pixel, and offsetX/offsetY
 * with bitmapWidth/bitmapHeight place the rendered viewImage in the panel. Most checks are
 * relations among these fields.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "calibrator/dialogs/FrequencySelectorDlg.h"
#include "tests/calibrator/dialogs/DialogTestSupport.h"

namespace
{
wxImage GreyImage(int width, int height, unsigned char grey)
{
    // Pixels are left uncleared because the loop sets every one of them.
    wxImage image(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, grey, grey, grey);
    return image;
}

void SendMouse(FrequencySelectorDlg& dialog, wxEventType type, int x, int y)
{
    wxMouseEvent event(type);
    event.SetEventObject(dialog.panel);
    event.SetId(dialog.panel->GetId());
    event.m_x = x;
    event.m_y = y;
    // Left is held for the press and for motion, so motion counts as dragging; only the release
    // clears it.
    event.m_leftDown = type != wxEVT_LEFT_UP;
    dialog.panel->GetEventHandler()->ProcessEvent(event);
}

void Drag(FrequencySelectorDlg& dialog, wxPoint from, wxPoint to)
{
    SendMouse(dialog, wxEVT_LEFT_DOWN, from.x, from.y);
    // One midpoint motion before the final one means the handler sees a motion step; when from
    // equals to, every event lands on one point, which is a click without motion.
    SendMouse(dialog, wxEVT_MOTION, (from.x + to.x) / 2, (from.y + to.y) / 2);
    SendMouse(dialog, wxEVT_MOTION, to.x, to.y);
    SendMouse(dialog, wxEVT_LEFT_UP, to.x, to.y);
}

void Scroll(FrequencySelectorDlg& dialog, wxEventType type, int orient, int position = 0)
{
    // The position matters only for thumb events such as THUMBTRACK; other scroll types ignore it.
    wxScrollWinEvent event(type, position, orient);
    event.SetEventObject(dialog.panel);
    dialog.panel->GetEventHandler()->ProcessEvent(event);
}

wxSize PanelSize(const FrequencySelectorDlg& dialog)
{
    return dialog.panel->GetClientSize();
}

// Reads back a single pixel of what is actually on screen by blitting from the panel's client DC
// into a 1 x 1 bitmap, so the test sees drawn output such as the rubber band, not just viewImage.
wxColour ScreenPixel(wxWindow* window, int x, int y)
{
    wxClientDC screen(window);
    wxBitmap bitmap(1, 1, 24);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, 1, 1, &screen, x, y);
    wxColour colour;
    memory.GetPixel(0, 0, &colour);
    return colour;
}
}  // namespace

TEST(FrequencySelectorDlg, OpensFittedAlongOneAxisAndCentredAlongTheOther)
{
    // One spectrum wider and one taller than the panel's shape.
    for (const wxSize spectrumSize : {wxSize(641, 120), wxSize(101, 480)})
    {
        SCOPED_TRACE(testing::Message() << spectrumSize.x << "x" << spectrumSize.y);
        const wxImage spectrum = GreyImage(spectrumSize.x, spectrumSize.y, 128);
        FrequencySelectorDlg dialog(spectrum, nullptr);
        const wxSize panel = PanelSize(dialog);

        const float zoomX = float(panel.x) / float(spectrumSize.x);
        const float zoomY = float(panel.y) / float(spectrumSize.y);
        // The opening zoom is the smaller of the two fits. With a 600 x 400 panel, say, 641 x 120
        // gives zoomX 0.936 and zoomY 3.33, so the width fills the panel and the picture is
        // centred vertically at offsetY int((400 - 112.3) * 0.5) = 143.
        EXPECT_FLOAT_EQ(dialog.zoom, std::min(zoomX, zoomY));
        EXPECT_EQ(dialog.viewX, 0);
        EXPECT_EQ(dialog.viewY, 0);
        EXPECT_EQ(dialog.viewWidth, spectrumSize.x);
        EXPECT_EQ(dialog.viewHeight, spectrumSize.y);
        if (zoomX < zoomY)
        {
            EXPECT_EQ(dialog.offsetX, 0);
            EXPECT_EQ(dialog.bitmapWidth, panel.x);
            EXPECT_EQ(dialog.offsetY, int((float(panel.y) - float(spectrumSize.y) * dialog.zoom) * 0.5f));
            EXPECT_GT(dialog.offsetY, 0);
        }
        else
        {
            EXPECT_EQ(dialog.offsetY, 0);
            EXPECT_EQ(dialog.bitmapHeight, panel.y);
            EXPECT_EQ(dialog.offsetX, int((float(panel.x) - float(spectrumSize.x) * dialog.zoom) * 0.5f));
            EXPECT_GT(dialog.offsetX, 0);
        }
        EXPECT_EQ(dialog.viewImage.GetWidth(), dialog.bitmapWidth);
        EXPECT_EQ(dialog.viewImage.GetHeight(), dialog.bitmapHeight);
        EXPECT_FALSE(dialog.okButton->IsEnabled());
        // -1 marks that nothing is selected yet.
        EXPECT_EQ(dialog.selectionX0, -1.0f);
        EXPECT_EQ(dialog.selectionY1, -1.0f);
    }
}

TEST(FrequencySelectorDlg, ZoomButtonsKeepTheCentreAndScrollBarsFollowTheView)
{
    const wxImage spectrum = GreyImage(1201, 900, 200);
    FrequencySelectorDlg dialog(spectrum, nullptr);
    const wxSize panel = PanelSize(dialog);

    ClickButton(dialog.FindWindow(FrequencySelectorDlgBase::ID_ZOOM_ONE_TO_ONE));
    EXPECT_EQ(dialog.zoom, 1.0f);
    EXPECT_EQ(dialog.viewWidth, panel.x);
    EXPECT_EQ(dialog.viewHeight, panel.y);
    // The centre of the whole spectrum stays the centre.
    EXPECT_EQ(dialog.viewX, 1201 / 2 - panel.x / 2);
    EXPECT_EQ(dialog.viewY, 900 / 2 - panel.y / 2);
    EXPECT_EQ(dialog.offsetX, 0);
    EXPECT_EQ(dialog.offsetY, 0);
    // The scroll bars are kept in spectrum pixels: the range is the spectrum size, the thumb is
    // the visible size, and the position is the view origin.
    EXPECT_EQ(dialog.panel->GetScrollThumb(wxHORIZONTAL), dialog.viewWidth);
    EXPECT_EQ(dialog.panel->GetScrollThumb(wxVERTICAL), dialog.viewHeight);
    EXPECT_EQ(dialog.panel->GetScrollRange(wxHORIZONTAL), 1201);
    EXPECT_EQ(dialog.panel->GetScrollPos(wxHORIZONTAL), dialog.viewX);

    // A larger panel shows more at the same zoom around the same centre.
    dialog.SetSize(dialog.GetSize() + wxSize(100, 80));
    const wxSize larger = PanelSize(dialog);
    ASSERT_GT(larger.x, panel.x);
    EXPECT_EQ(dialog.zoom, 1.0f);
    EXPECT_EQ(dialog.viewWidth, larger.x);
    EXPECT_EQ(dialog.viewHeight, larger.y);
    EXPECT_EQ(dialog.viewImage.GetWidth(), larger.x);
    EXPECT_NEAR(dialog.viewX + dialog.viewWidth / 2, 1201 / 2, 1);
    // Restores the original size, so the following steps can reuse panel.
    dialog.SetSize(dialog.GetSize() - wxSize(100, 80));

    ClickButton(dialog.FindWindow(FrequencySelectorDlgBase::ID_ZOOM_IN));
    // One zoom-in step multiplies the zoom by 1.5.
    EXPECT_FLOAT_EQ(dialog.zoom, 1.5f);
    EXPECT_EQ(dialog.viewWidth, int(float(panel.x) / 1.5f));
    EXPECT_NEAR(dialog.viewX + dialog.viewWidth / 2, 1201 / 2, 1);

    // Below the fitting zoom the whole spectrum is centred in both directions.
    ClickButton(dialog.FindWindow(FrequencySelectorDlgBase::ID_ZOOM_ALL));
    const float fit = dialog.zoom;
    ClickButton(dialog.FindWindow(FrequencySelectorDlgBase::ID_ZOOM_OUT));
    // One step out from the fit drops below it. The whole spectrum then shows with a gap on both
    // axes, each offset being half the spare panel width or height.
    EXPECT_FLOAT_EQ(dialog.zoom, fit / 1.5f);
    EXPECT_EQ(dialog.viewX, 0);
    EXPECT_EQ(dialog.viewY, 0);
    EXPECT_EQ(dialog.viewWidth, 1201);
    EXPECT_EQ(dialog.viewHeight, 900);
    EXPECT_GT(dialog.offsetX, 0);
    EXPECT_GT(dialog.offsetY, 0);
    EXPECT_EQ(dialog.offsetX, int((float(panel.x) - 1201.0f * dialog.zoom) * 0.5f));
    EXPECT_EQ(dialog.offsetY, int((float(panel.y) - 900.0f * dialog.zoom) * 0.5f));
}

TEST(FrequencySelectorDlg, SingleDarkSpectrumPixelsStayVisibleBelowOneToOne)
{
    // A white spectrum of a 1280 x 1024 frame with single black pixels: the zero frequency, the carrier and
    // its mirror image, and more scattered about.
    const int width = 1281, height = 1024;
    std::vector<wxPoint> dots = {{640, 512}, {700, 530}, {580, 494}};
    // Multiplying by 331 and 197 modulo the image size scatters 39 more dots across the spectrum.
    for (int i = 1; i < 40; ++i)
        dots.push_back(wxPoint((i * 331) % width, (i * 197) % height));
    wxImage spectrum = GreyImage(width, height, 255);
    for (const wxPoint& d : dots)
        spectrum.SetRGB(d.x, d.y, 0, 0, 0);

    FrequencySelectorDlg dialog(spectrum, nullptr);
    struct Case
    {
        const char* name;
        int button;
    };
    // The cases act in turn on one dialog, so each zoom builds on the one before; the last goes to
    // the fit and then one step out.
    for (const Case& c : {Case{"opening zoom", 0}, Case{"one step in", FrequencySelectorDlgBase::ID_ZOOM_IN},
                          Case{"two steps in", FrequencySelectorDlgBase::ID_ZOOM_IN},
                          Case{"below the fit", FrequencySelectorDlgBase::ID_ZOOM_ALL}})
    {
        if (c.button == FrequencySelectorDlgBase::ID_ZOOM_ALL)
        {
            ClickButton(dialog.FindWindow(c.button));
            ClickButton(dialog.FindWindow(FrequencySelectorDlgBase::ID_ZOOM_OUT));
        }
        else if (c.button)
            ClickButton(dialog.FindWindow(c.button));
        SCOPED_TRACE(testing::Message() << c.name << ", zoom " << dialog.zoom);
        // Each case must draw the spectrum smaller than 1:1, where several spectrum pixels share
        // one panel pixel.
        ASSERT_LT(dialog.zoom, 1.0f);
        int shown = 0;
        for (const wxPoint& d : dots)
        {
            if (!wxRect(dialog.viewX, dialog.viewY, dialog.viewWidth, dialog.viewHeight).Contains(d))
                continue;
            ++shown;
            int px = 0, py = 0;
            // The pixel centre is mapped to the panel, and the offset is then removed to get
            // viewImage coordinates; the 3 x 3 search below allows one pixel of rounding.
            dialog.SpectrumToPanel(d.x + 0.5f, d.y + 0.5f, px, py);
            px -= dialog.offsetX;
            py -= dialog.offsetY;
            int darkest = 255;
            for (int y = std::max(py - 1, 0); y <= std::min(py + 1, dialog.viewImage.GetHeight() - 1); ++y)
                for (int x = std::max(px - 1, 0); x <= std::min(px + 1, dialog.viewImage.GetWidth() - 1); ++x)
                    darkest = std::min(darkest, int(dialog.viewImage.GetRed(x, y)));
            EXPECT_EQ(darkest, 0) << "spectrum pixel " << d.x << "," << d.y << " near panel pixel " << px << ","
                                  << py;
        }
        // At least three dots must fall in view, so a case cannot pass with nothing checked.
        EXPECT_GE(shown, 3);
    }
}

namespace
{
// Every spectrum pixel has its own colour, from which the picture tells which pixel it shows.
wxImage CodedImage(int width, int height)
{
    // Packs x and y into the colour, up to 4096 each. Red holds the low 8 bits of x; green holds
    // the top 4 bits of x and the low 4 bits of y; blue holds the rest of y. For example, (300,
    // 20) gives r 44, g 65, b 1, which DecodedPixel turns back into 300, 20.
    wxImage image(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, x & 0xFF, (x >> 8) | ((y & 0x0F) << 4), y >> 4);
    return image;
}

wxPoint DecodedPixel(const wxImage& picture, int x, int y)
{
    const int r = picture.GetRed(x, y), g = picture.GetGreen(x, y), b = picture.GetBlue(x, y);
    return wxPoint(r | ((g & 0x0F) << 8), (g >> 4) | (b << 4));
}

// Presses at panel pixel p and returns the spectrum pixel that a drag from there selects (its corner,
// truncated as the carrier search truncates it).
wxPoint PressedPixel(FrequencySelectorDlg& dialog, wxPoint p)
{
    // A press and release with no motion collapses the selection to the pressed point, whose floor
    // is the pixel.
    SendMouse(dialog, wxEVT_LEFT_DOWN, p.x, p.y);
    SendMouse(dialog, wxEVT_LEFT_UP, p.x, p.y);
    return wxPoint(int(std::floor(dialog.selectionX0)), int(std::floor(dialog.selectionY0)));
}

// Along the panel's middle row and middle column: where the picture is drawn, a press selects the spectrum
// pixel drawn there; beside the picture, a press selects no pixel of the spectrum.
void ExpectPressesSelectWhatIsDrawn(FrequencySelectorDlg& dialog, const wxImage& spectrum)
{
    const wxSize panel = PanelSize(dialog);
    // The rectangle of the panel where viewImage is drawn.
    const wxRect picture(dialog.offsetX, dialog.offsetY, dialog.viewImage.GetWidth(), dialog.viewImage.GetHeight());
    const wxRect whole(0, 0, spectrum.GetWidth(), spectrum.GetHeight());
    std::vector<wxPoint> points;
    // The middle row and middle column together give panel.x + panel.y presses.
    for (int x = 0; x < panel.x; ++x)
        points.push_back(wxPoint(x, panel.y / 2));
    for (int y = 0; y < panel.y; ++y)
        points.push_back(wxPoint(panel.x / 2, y));
    int wrong = 0, onPicture = 0;
    for (const wxPoint& p : points)
    {
        const wxPoint selected = PressedPixel(dialog, p);
        if (picture.Contains(p))
        {
            ++onPicture;
            const wxPoint drawn = DecodedPixel(dialog.viewImage, p.x - picture.x, p.y - picture.y);
            // Every mismatch is counted, but only the first three are reported, so a systematic
            // shift does not flood the output.
            if (selected != drawn && ++wrong <= 3)
                ADD_FAILURE() << "panel pixel " << p.x << "," << p.y << " shows spectrum pixel " << drawn.x << ","
                              << drawn.y << " but selects " << selected.x << "," << selected.y;
        }
        else if (whole.Contains(selected) && ++wrong <= 3)
            ADD_FAILURE() << "panel pixel " << p.x << "," << p.y << " beside the picture selects spectrum pixel "
                          << selected.x << "," << selected.y;
    }
    EXPECT_EQ(wrong, 0);
    // More presses than one panel width must land on the picture, so the check is not mostly
    // vacuous.
    EXPECT_GT(onPicture, panel.x);
}
}  // namespace

TEST(FrequencySelectorDlg, ZoomedInAPressSelectsThePixelDrawnUnderIt)
{
    const wxImage spectrum = CodedImage(640, 480);
    FrequencySelectorDlg dialog(spectrum, nullptr);
    const int in = FrequencySelectorDlgBase::ID_ZOOM_IN;
    struct Case
    {
        const char* name;
        std::vector<int> buttons;
        bool toTheEnd;
    };
    // The cases are cumulative: 1:1 followed by two 1.5 steps gives 2.25. The scrolled cases check
    // the view clamped against the spectrum's right and bottom edges.
    const Case cases[] = {
        {"1:1", {FrequencySelectorDlgBase::ID_ZOOM_ONE_TO_ONE}, false},
        {"1.5", {in}, false},
        {"2.25", {in}, false},
        {"2.25 scrolled to the end", {}, true},
        {"two steps in from the fit", {FrequencySelectorDlgBase::ID_ZOOM_ALL, in, in}, false},
        {"three steps in from the fit", {in}, false},
        {"three steps in, scrolled to the end", {}, true},
        {"four steps in from the fit", {in}, false},
    };
    for (const Case& c : cases)
    {
        for (int button : c.buttons)
            ClickButton(dialog.FindWindow(button));
        if (c.toTheEnd)
        {
            Scroll(dialog, wxEVT_SCROLLWIN_BOTTOM, wxHORIZONTAL);
            Scroll(dialog, wxEVT_SCROLLWIN_BOTTOM, wxVERTICAL);
            ASSERT_EQ(dialog.viewX + dialog.viewWidth, spectrum.GetWidth());
        }
        SCOPED_TRACE(testing::Message() << c.name << ", zoom " << dialog.zoom);
        // Every case draws each spectrum pixel over at least one panel pixel.
        ASSERT_GE(dialog.zoom, 1.0f);
        ExpectPressesSelectWhatIsDrawn(dialog, spectrum);
    }
}

TEST(FrequencySelectorDlg, LineStepsStopAtTheEndsAndScrollingKeepsThePictureGeometry)
{
    // Narrow and tall: at 1:1 the width is shown whole and centred, the height scrolls.
    const wxImage spectrum = GreyImage(101, 1000, 50);
    FrequencySelectorDlg dialog(spectrum, nullptr);
    ClickButton(dialog.FindWindow(FrequencySelectorDlgBase::ID_ZOOM_ONE_TO_ONE));
    // The range is the spectrum height and the thumb is the number of visible rows, so the last
    // position is range - thumb.
    const int range = dialog.panel->GetScrollRange(wxVERTICAL);
    const int thumb = dialog.panel->GetScrollThumb(wxVERTICAL);
    ASSERT_EQ(range, 1000);
    ASSERT_LT(thumb, range);
    const int offsetX = dialog.offsetX, bitmapWidth = dialog.bitmapWidth;
    ASSERT_GT(offsetX, 0);

    Scroll(dialog, wxEVT_SCROLLWIN_TOP, wxVERTICAL);
    EXPECT_EQ(dialog.viewY, 0);
    Scroll(dialog, wxEVT_SCROLLWIN_LINEUP, wxVERTICAL);
    EXPECT_EQ(dialog.viewY, 0);
    // Five line steps more than needed show that the position stops at the end.
    for (int i = 0; i < range - thumb + 5; ++i)
        Scroll(dialog, wxEVT_SCROLLWIN_LINEDOWN, wxVERTICAL);
    EXPECT_EQ(dialog.panel->GetScrollPos(wxVERTICAL), range - thumb);
    EXPECT_EQ(dialog.viewY, range - thumb);

    Scroll(dialog, wxEVT_SCROLLWIN_PAGEUP, wxVERTICAL);  // page steps move by one
    EXPECT_EQ(dialog.viewY, range - thumb - 1);
    // Thumb tracking sets the position given in the event directly.
    Scroll(dialog, wxEVT_SCROLLWIN_THUMBTRACK, wxVERTICAL, 123);
    EXPECT_EQ(dialog.viewY, 123);
    Scroll(dialog, wxEVT_SCROLLWIN_BOTTOM, wxVERTICAL);
    EXPECT_EQ(dialog.viewY, range - thumb);

    // The centred axis is not stretched by a scroll.
    EXPECT_EQ(dialog.offsetX, offsetX);
    EXPECT_EQ(dialog.bitmapWidth, bitmapWidth);
    EXPECT_EQ(dialog.viewImage.GetWidth(), bitmapWidth);
}

TEST(FrequencySelectorDlg, DragsMapPanelPointsToSpectrumPointsAndEnableOk)
{
    const wxImage spectrum = GreyImage(641, 480, 128);
    FrequencySelectorDlg dialog(spectrum, nullptr);
    // The press point lies 100 by 80 pixels inside the picture.
    const int x0 = dialog.offsetX + 100, y0 = dialog.offsetY + 80;

    // A click without motion selects nothing.
    Drag(dialog, wxPoint(x0, y0), wxPoint(x0, y0));
    EXPECT_FALSE(dialog.okButton->IsEnabled());
    EXPECT_FALSE(dialog.dragging);

    struct Case
    {
        const char* name;
        int dx, dy;
    };
    for (const Case& c : {Case{"right-down", 60, 40}, Case{"left-up", -60, -40}, Case{"horizontal only", 30, 0},
                          Case{"vertical only", 0, 30}})
    {
        SCOPED_TRACE(c.name);
        Drag(dialog, wxPoint(x0, y0), wxPoint(x0 + c.dx, y0 + c.dy));
        EXPECT_TRUE(dialog.okButton->IsEnabled());
        // Spectrum point = (panel point - offset) / zoom + view origin; with zoom 0.5, offsetX 20
        // and viewX 0, panel x 120 maps to 200.
        EXPECT_FLOAT_EQ(dialog.selectionX0, float(x0 - dialog.offsetX) / dialog.zoom + float(dialog.viewX));
        EXPECT_FLOAT_EQ(dialog.selectionY0, float(y0 - dialog.offsetY) / dialog.zoom + float(dialog.viewY));
        EXPECT_FLOAT_EQ(dialog.selectionX1, float(x0 + c.dx - dialog.offsetX) / dialog.zoom + float(dialog.viewX));
        EXPECT_FLOAT_EQ(dialog.selectionY1, float(y0 + c.dy - dialog.offsetY) / dialog.zoom + float(dialog.viewY));
    }

    // A new press starts over from a single point.
    Drag(dialog, wxPoint(x0 + 5, y0 + 5), wxPoint(x0 + 5, y0 + 5));
    EXPECT_FALSE(dialog.okButton->IsEnabled());
    EXPECT_EQ(dialog.selectionX0, dialog.selectionX1);

    // Motion without a pressed button changes nothing.
    SendMouse(dialog, wxEVT_MOTION, x0 + 50, y0 + 50);
    EXPECT_EQ(dialog.selectionX0, dialog.selectionX1);
}

TEST(FrequencySelectorDlg, RubberBandIsDrawnAndRemovedWithExclusiveOr)
{
    const unsigned char grey = 100;
    const wxImage spectrum = GreyImage(300, 200, grey);
    FrequencySelectorDlg dialog(spectrum, nullptr);
    // Shown and updated, so the panel is actually painted before the screen is read.
    dialog.Show();
    dialog.panel->Update();

    const int x0 = dialog.offsetX + 60, y0 = dialog.offsetY + 50;
    // A baseline pixel, read before any drawing, that the band checks below compare against.
    ASSERT_EQ(ScreenPixel(dialog.panel, x0 + 10, y0), wxColour(grey, grey, grey));

    SendMouse(dialog, wxEVT_LEFT_DOWN, x0, y0);
    dialog.panel->Update();  // the press repaints
    // Dragged towards the upper left (GDI leaves out the right and bottom edge lines of the rectangle).
    SendMouse(dialog, wxEVT_MOTION, x0 - 40, y0 - 30);
    // Drawing with exclusive or over grey 100 shows 155.
    const wxColour inverted(255 - grey, 255 - grey, 255 - grey);
    // The pixels checked lie on the top edge and the left edge of the band; its interior stays
    // untouched.
    EXPECT_EQ(ScreenPixel(dialog.panel, x0 - 20, y0 - 30), inverted);
    EXPECT_EQ(ScreenPixel(dialog.panel, x0 - 40, y0 - 15), inverted);
    EXPECT_EQ(ScreenPixel(dialog.panel, x0 - 20, y0 - 15), wxColour(grey, grey, grey));  // inside: transparent

    // The next motion removes the old band without a repaint.
    SendMouse(dialog, wxEVT_MOTION, x0 + 40, y0 + 30);
    EXPECT_EQ(ScreenPixel(dialog.panel, x0 - 20, y0 - 30), wxColour(grey, grey, grey));
    EXPECT_EQ(ScreenPixel(dialog.panel, x0 + 20, y0), inverted);
    SendMouse(dialog, wxEVT_LEFT_UP, x0 + 40, y0 + 30);
    dialog.Hide();
}

TEST(FrequencySelectorDlg, OkCancelAndTheCloseBoxEndTheModalLoop)
{
    const wxImage spectrum = GreyImage(64, 48, 128);
    struct Case
    {
        const char* name;
        bool drag;
        int expected;
        std::function<void(FrequencySelectorDlg&)> end;
    };
    // Each case gets a fresh dialog; both Cancel and the close box end the loop with wxID_CANCEL,
    // with or without a selection.
    const Case cases[] = {
        {"Ok after a drag", true, wxID_OK, [](FrequencySelectorDlg& d) { ClickButton(d.okButton); }},
        {"Cancel after a drag", true, wxID_CANCEL,
         [](FrequencySelectorDlg& d) { ClickButton(d.FindWindow(wxID_CANCEL)); }},
        {"close box after a drag", true, wxID_CANCEL, [](FrequencySelectorDlg& d) { d.Close(); }},
        {"close box without selection", false, wxID_CANCEL, [](FrequencySelectorDlg& d) { d.Close(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FrequencySelectorDlg dialog(spectrum, nullptr);
        const int result = ShowModalWith(dialog, [&]() {
            if (c.drag)
                Drag(dialog, wxPoint(dialog.offsetX + 5, dialog.offsetY + 5),
                     wxPoint(dialog.offsetX + 40, dialog.offsetY + 30));
            c.end(dialog);
        });
        EXPECT_EQ(result, c.expected);
    }
}
