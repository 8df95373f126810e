#include "tests/camera/window/CameraWindowFixture.h"

#include "camera/window/CameraFeatureBridge.h"
#include "camera/window/ControlGroupFewValues.h"
#include "camera/window/ControlGroupSubFrame.h"
#include "camera/window/ListGroup.h"
#include "camera/window/Translator.h"
#include "camsim/CamSim.h"
#include "tests/camera/window/GuiTestSupport.h"
#include "tests/support/ControlDrawing.h"

#include <commctrl.h>

#include <algorithm>
#include <thread>

namespace {

template <class T>
T* GroupAs(std::vector<OControlGroupRef>& groups, size_t index)
{
    return index < groups.size() ? dynamic_cast<T*>(groups[index].Get()) : nullptr;
}

int TopOf(HWND control)
{
    return ChildRect(control).top;
}

BOOL CALLBACK CountWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int ThreadWindowCount()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

} // namespace

TEST_F(CameraWindowTest, FeatureWindowHoldsGroupsOfPresentFeaturesInOrder)
{
    Open();
    std::vector<OControlGroupRef>& groups = Groups();
    ASSERT_EQ(13u, groups.size());
    auto* presets = GroupAs<OListGroup>(groups, 0);
    auto* modes = GroupAs<OListGroup>(groups, 1);
    auto* frame = GroupAs<OControlGroupSubFrame>(groups, 2);
    ASSERT_TRUE(presets && modes && frame);
    EXPECT_EQ(OControlGroupBase::KindPresetList, presets->GetKind());
    EXPECT_EQ(OControlGroupBase::KindVideoModeList, modes->GetKind());
    EXPECT_EQ(OControlGroupBase::KindSubFrame, frame->GetKind());

    // Only present features, in table order; Sharpness, Saturation and the trigger have none.
    const int features[] = {0x800, 0x804, 0x80C, 0x810, 0x818, 0x81C, 0x820, 0x82C, 0x88C, 0x3840};
    for (size_t i = 0; i < 10; ++i)
    {
        auto* group = GroupAs<IControlGroupFewValues>(groups, 3 + i);
        ASSERT_NE(nullptr, group) << i;
        EXPECT_EQ(features[i], group->GetFeatureId());
        EXPECT_EQ(features[i] == 0x80C ? 3 : 1, group->GetCount());
    }
    auto* balance = GroupAs<IControlGroupFewValues>(groups, 5);
    EXPECT_EQ(0x80D, balance->GetValueId(0));
    EXPECT_EQ(0x80F, balance->GetValueId(2));
    EXPECT_TRUE(balance->HasAutoManual());

    // Control ids come from the feature window's counter in creation order; labels take -1.
    EXPECT_EQ(1, GetDlgCtrlID(presets->m_combo));
    EXPECT_EQ(2, GetDlgCtrlID(presets->m_loadButton));
    EXPECT_EQ(3, GetDlgCtrlID(presets->m_saveButton));
    EXPECT_EQ(4, GetDlgCtrlID(modes->m_combo));
    EXPECT_EQ(5, GetDlgCtrlID(frame->m_rows[0].valueBox));
    EXPECT_EQ(9, GetDlgCtrlID(frame->m_centerBox));
    for (HWND label : Children(FeatureHwnd(), "STATIC"))
    {
        if (!(GetWindowLongA(label, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
        {
            EXPECT_EQ(-1, GetDlgCtrlID(label));
        }
    }

    // Groups stand 2 pixels apart, 4 from the left edge.
    EXPECT_EQ(0, TopOf(presets->m_combo));
    EXPECT_EQ(32, TopOf(modes->m_combo));
    EXPECT_EQ(4 + 65, ChildRect(modes->m_combo).left);
    EXPECT_EQ(64 + 15, TopOf(frame->m_rows[0].scrollBar));
    int expectedHeight = 32 + 32 + 125;
    for (size_t i = 3; i < groups.size(); ++i)
    {
        auto* group = GroupAs<IControlGroupFewValues>(groups, i);
        expectedHeight += (group->GetCount() == 3 ? 80 : 40) + (group->HasAutoManual() ? 20 : 0) + 3 + 2;
    }
    RECT client;
    GetClientRect(FeatureHwnd(), &client);
    EXPECT_EQ(270, client.right);
    EXPECT_EQ(expectedHeight, client.bottom);
    EXPECT_EQ(35, ChildRect(FeatureHwnd()).top);

    // Presets: the translated word, a blank and the number; the current preset is chosen and Save armed.
    EXPECT_EQ(4, SendMessageA(presets->m_combo, CB_GETCOUNT, 0, 0));
    char item[64] = "";
    SendMessageA(presets->m_combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ("Preset  2", item);
    EXPECT_EQ(0, SendMessageA(presets->m_combo, CB_GETCURSEL, 0, 0));
    EXPECT_TRUE(IsWindowEnabled(presets->m_saveButton));
    EXPECT_EQ(4, SendMessageA(modes->m_combo, CB_GETCOUNT, 0, 0));
}

TEST_F(CameraWindowTest, ScrollingWritesTheCameraOnceAtTheEnd)
{
    Open();
    auto* brightness = GroupAs<OControlGroupFewValues<1>>(Groups(), 3);
    ASSERT_NE(nullptr, brightness);
    brightness->SetAuto(false);
    const uint32_t before = CameraValue(0x800);
    EXPECT_EQ(static_cast<int>(before), brightness->GetValue(0));
    HWND bar = brightness->GetRecord(0).scrollBar;
    SendScroll(FeatureHwnd(), bar, before < 255 ? SB_LINERIGHT : SB_LINELEFT);
    const int moved = brightness->GetValue(0);
    EXPECT_NE(static_cast<int>(before), moved);
    EXPECT_EQ(before, CameraValue(0x800));
    SendScroll(FeatureHwnd(), bar, SB_ENDSCROLL);
    EXPECT_EQ(static_cast<uint32_t>(moved), CameraValue(0x800));
    EXPECT_FALSE(brightness->IsChanged());

    // The radio pair switches the camera's automatic mode within the same message.
    SendCommand(FeatureHwnd(), brightness->GetAutoRadio(), BN_CLICKED);
    int automatic = 0;
    Manager()->CallGetAutoFeature(Manager()->m_cameraList.names[0], 0x800, &automatic);
    EXPECT_EQ(1, automatic);
}

TEST_F(CameraWindowTest, OutOfRangeValueIsWrittenBackAsTheNearerEnd)
{
    Configure({{"Count", "1"}}, {{"Value820", "5000"}});
    Open();
    auto* gain = GroupAs<IControlGroupFewValues>(Groups(), 9);
    ASSERT_NE(nullptr, gain);
    ASSERT_EQ(0x820, gain->GetFeatureId());
    EXPECT_EQ(680, gain->GetValue(0));
    EXPECT_EQ(680u, CameraValue(0x820));
}

TEST_F(CameraWindowTest, VideoModeChangeRestartsARunningStreamAndRefreshesTheGroups)
{
    Open();
    ASSERT_TRUE(Manager()->m_streaming);
    auto* modes = GroupAs<OListGroup>(Groups(), 1);
    auto* frame = GroupAs<OControlGroupSubFrame>(Groups(), 2);
    ASSERT_TRUE(modes && frame);

    // Mode 2 (binned) has no scan area: the camera only takes it while the stream stands.
    SendMessageA(modes->m_combo, CB_SETCURSEL, 2, 0);
    SendCommand(FeatureHwnd(), modes->m_combo, CBN_SELCHANGE);
    EXPECT_TRUE(Manager()->m_streaming);
    EXPECT_EQ(2u, Manager()->m_cameras[0].params->currentMode);
    EXPECT_EQ(320u, Manager()->GetImageWidth());
    EXPECT_FALSE(frame->m_enabled);
    EXPECT_FALSE(IsWindowEnabled(frame->m_rows[0].scrollBar));
    EXPECT_FALSE(modes->IsChanged());
    EXPECT_EQ(2, SendMessageA(modes->m_combo, CB_GETCURSEL, 0, 0));

    // With the stream stopped the change leaves it stopped.
    Command(CMD_STREAM);
    ASSERT_FALSE(Manager()->m_streaming);
    SendMessageA(modes->m_combo, CB_SETCURSEL, 1, 0);
    SendCommand(FeatureHwnd(), modes->m_combo, CBN_SELCHANGE);
    EXPECT_FALSE(Manager()->m_streaming);
    EXPECT_EQ(1u, Manager()->m_cameras[0].params->currentMode);
    EXPECT_TRUE(frame->m_enabled);
}

TEST_F(CameraWindowTest, CentringTheScanAreaWritesItWhileTheStreamStands)
{
    Open();
    auto* frame = GroupAs<OControlGroupSubFrame>(Groups(), 2);
    ASSERT_NE(nullptr, frame);
    // Narrow the area by one unit step, then centre it.
    SendScroll(FeatureHwnd(), frame->m_rows[OControlGroupSubFrame::RowW].scrollBar, SB_PAGELEFT);
    SendScroll(FeatureHwnd(), frame->m_rows[OControlGroupSubFrame::RowW].scrollBar, SB_ENDSCROLL);
    const VideoModeInfo& mode = Manager()->m_cameras[0].params->modes[0];
    EXPECT_EQ(frame->m_rows[OControlGroupSubFrame::RowW].value, mode.width);
    EXPECT_LT(mode.width, 640u);
    if (!frame->m_centered)
        SendCommand(FeatureHwnd(), frame->m_centerBox, BN_CLICKED);
    EXPECT_TRUE(frame->m_centered);
    EXPECT_EQ((640u - mode.width) / 2 / mode.unitHorizontal * mode.unitHorizontal, mode.offsetHorizontal);
    EXPECT_TRUE(Manager()->m_streaming);
    EXPECT_FALSE(frame->IsChanged());
}

TEST_F(CameraWindowTest, MenuAndToolbarFollowTheCamera)
{
    Open();
    EXPECT_TRUE(Manager()->m_streaming);
    for (int id : {CMD_STREAM, CMD_CAPTURE, CMD_CAPTURE_LAST_FRAME})
    {
        EXPECT_TRUE(MenuEnabled(id)) << id;
        EXPECT_TRUE(ButtonEnabled(id)) << id;
    }
    EXPECT_TRUE(MenuChecked(CMD_STREAM));
    EXPECT_TRUE(ButtonChecked(CMD_STREAM));
    EXPECT_TRUE(MenuChecked(CMD_LANGUAGE_ENGLISH));
    EXPECT_FALSE(MenuChecked(CMD_FIT_TO_WINDOW));

    EXPECT_EQ(0, Command(CMD_STREAM));
    EXPECT_FALSE(Manager()->m_streaming);
    EXPECT_FALSE(MenuChecked(CMD_STREAM));
    EXPECT_FALSE(ButtonChecked(CMD_STREAM));

    // Flips and picture options: menu and toolbar together; fit mode drops the scroll bars.
    Command(CMD_FLIP_HORIZONTAL);
    EXPECT_TRUE(Manager()->m_flipHorizontal);
    EXPECT_TRUE(MenuChecked(CMD_FLIP_HORIZONTAL));
    EXPECT_TRUE(ButtonChecked(CMD_FLIP_HORIZONTAL));
    HWND picture = Main()->GetPictureWnd().GetHWND();
    EXPECT_TRUE(GetWindowLongA(picture, GWL_STYLE) & WS_VSCROLL);
    Command(CMD_FIT_TO_WINDOW);
    EXPECT_TRUE(Main()->GetPictureWnd().IsFitToWindow());
    EXPECT_TRUE(ButtonChecked(CMD_FIT_TO_WINDOW));
    EXPECT_FALSE(GetWindowLongA(picture, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
    EXPECT_TRUE(IsWindowVisible(picture));

    // Tool tips are asked for and translated on demand.
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = Main()->GetToolbar();
    info.hdr.idFrom = CMD_STREAM;
    info.hdr.code = TTN_GETDISPINFOA;
    EXPECT_EQ(0, SendMessageA(MainHwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_STREQ("Start stream", info.lpszText);
    Command(CMD_STREAM);
    SendMessageA(MainHwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ("Stop stream", info.lpszText);

    // Commands reach the target.
    Command(CMD_CAPTURE);
    Command(CMD_CAPTURE_LAST_FRAME);
    EXPECT_EQ(1, target.captures);
    EXPECT_EQ(1, target.lastFrameCaptures);
}

TEST_F(CameraWindowTest, WithoutACameraTheCameraCommandsAreDisabled)
{
    Configure({{"Count", "0"}});
    Open("Calibration camera");
    EXPECT_FALSE(Manager()->m_streaming);
    EXPECT_EQ("Calibration camera", TextOf(MainHwnd()));
    for (int id : {CMD_STREAM, CMD_CAPTURE, CMD_CAPTURE_LAST_FRAME})
    {
        EXPECT_FALSE(MenuEnabled(id)) << id;
        EXPECT_FALSE(ButtonEnabled(id)) << id;
    }
    EXPECT_TRUE(Groups().empty());
    RECT rc;
    GetClientRect(FeatureHwnd(), &rc);
    EXPECT_EQ(0, rc.right);
    HWND combo = Main()->GetControlsWnd().GetCameraCombo();
    EXPECT_FALSE(IsWindowEnabled(combo));
    EXPECT_EQ(CB_ERR, SendMessageA(combo, CB_GETCURSEL, 0, 0));
}

TEST_F(CameraWindowTest, StreamThatCannotStartStaysUnchecked)
{
    Configure({{"Count", "1"}}, {{"StreamFails", "1"}});
    Open();
    EXPECT_FALSE(Manager()->m_streaming);
    EXPECT_FALSE(MenuChecked(CMD_STREAM));
    Command(CMD_STREAM);
    EXPECT_FALSE(MenuChecked(CMD_STREAM));
    EXPECT_FALSE(ButtonChecked(CMD_STREAM));
}

TEST_F(CameraWindowTest, PlacementIsStoredOnCloseAndTheMinimumSizeHolds)
{
    WriteRegistry("WindowSizeX", 450);
    WriteRegistry("WindowSizeY", 410);
    WriteRegistry("WindowPosX", 40);
    WriteRegistry("WindowPosY", 50);
    Open();
    RECT rc;
    GetWindowRect(MainHwnd(), &rc);
    EXPECT_EQ(450, rc.right - rc.left);
    EXPECT_EQ(40, rc.left);

    RECT sizing = {40, 50, 340, 370};
    EXPECT_EQ(TRUE, SendMessageA(MainHwnd(), WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&sizing)));
    EXPECT_EQ(440, sizing.right);
    EXPECT_EQ(450, sizing.bottom);
    MoveWindow(MainHwnd(), 60, 70, 500, 420, TRUE);

    Main()->Close();
    EXPECT_EQ(nullptr, MainHwnd());
    EXPECT_EQ(1, target.closed);
    EXPECT_TRUE(target.windowExistedOnClose);
    DWORD value = 0;
    ASSERT_TRUE(ReadRegistry("WindowSizeX", value));
    EXPECT_EQ(500u, value);
    ASSERT_TRUE(ReadRegistry("WindowPosY", value));
    EXPECT_EQ(70u, value);
    ASSERT_TRUE(ReadRegistry("IsWindowMaximized", value));
    EXPECT_EQ(0u, value);
    // The stream keeps running without the window.
    EXPECT_TRUE(Manager()->m_streaming);

    // Closing maximised keeps the old placement and maximises on the next first showing.
    ASSERT_TRUE(CameraLibrary::OpenCameraWindow(nullptr, ""));
    ShowWindow(MainHwnd(), SW_MAXIMIZE);
    Main()->Close();
    ASSERT_TRUE(ReadRegistry("IsWindowMaximized", value));
    EXPECT_EQ(1u, value);
    ASSERT_TRUE(ReadRegistry("WindowSizeX", value));
    EXPECT_EQ(500u, value);
    ASSERT_TRUE(CameraLibrary::OpenCameraWindow(nullptr, ""));
    PumpMessages();
    EXPECT_TRUE(IsZoomed(MainHwnd()));

    // A hidden window is shown again instead of being made anew.
    HWND hwnd = MainHwnd();
    Main()->Show(false);
    ASSERT_TRUE(CameraLibrary::OpenCameraWindow(nullptr, "ignored"));
    EXPECT_EQ(hwnd, MainHwnd());
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ("Camera Controls", TextOf(hwnd));
}

// A stored placement that can be reached by its caption opens at its size, moved inside the work area where it
// sticks out (so that the close box and the controls strip show); any other opens at the default.
TEST_F(CameraWindowTest, StoredPlacementOutOfSightOrTooSmallOpensAtTheDefault)
{
    RECT work;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    const int right = static_cast<int>(work.right);
    const int bottom = static_cast<int>(work.bottom);
    struct Case
    {
        int x, y, width, height;
        bool kept;
        int openX, openY;   // where a kept placement opens
    } cases[] = {
        {0, 1176, 160, 24, false, 0, 0},         // the icon of a window closed while minimised
        {-32000, -32000, 500, 420, false, 0, 0}, // where Windows parks a minimised window
        {3000, 40, 500, 420, false, 0, 0},       // right of the only monitor
        {40, 50, 300, 320, false, 0, 0},         // below the minimum size
        {40, 50, 399, 600, false, 0, 0},
        {40, 50, 500, 420, true, 40, 50},
        {2147483000, 40, 500, 420, false, 0, 0}, // its right edge beyond any coordinate
        {40, 50, 0x7FFFFFFF, 420, false, 0, 0},
        // Partly shown, its caption bar too: usable, and moved in.
        {-100, 20, 500, 420, true, static_cast<int>(work.left), 20},
        {-100, -20, 500, 420, false, 0, 0},      // its caption bar above the screen
        // What a larger screen leaves behind: a 14 x 16 corner of the window shows.
        {right - 14, bottom - 16, 600, 450, false, 0, 0},
        // The caption bar shows 200 pixels wide: enough to take the window by it, and the close box comes in.
        {right - 200 - GetSystemMetrics(SM_CXSIZEFRAME), 40, 600, 450, true, right - 600, 40},
        // The close box off the right edge, "Capture" off the bottom edge.
        {right - 120, 300, 850, 515, true, right - 850, std::min(300, bottom - 515)},
        {300, bottom - 28, 850, 515, true, 300, bottom - 515},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        WriteRegistry("WindowPosX", static_cast<DWORD>(c.x));
        WriteRegistry("WindowPosY", static_cast<DWORD>(c.y));
        WriteRegistry("WindowSizeX", static_cast<DWORD>(c.width));
        WriteRegistry("WindowSizeY", static_cast<DWORD>(c.height));
        Open();
        RECT rc;
        GetWindowRect(MainHwnd(), &rc);
        if (c.kept)
        {
            EXPECT_EQ(c.openX, rc.left);
            EXPECT_EQ(c.openY, rc.top);
            EXPECT_EQ(c.width, rc.right - rc.left);
            EXPECT_EQ(c.height, rc.bottom - rc.top);
            // The close box at the caption's right end and the controls strip at the bottom left show.
            EXPECT_LE(rc.right, work.right);
            EXPECT_LE(rc.bottom, work.bottom);
            EXPECT_GE(rc.left, work.left);
            EXPECT_GE(rc.top, work.top);
        }
        else
        {
            EXPECT_EQ(850, rc.right - rc.left);
            EXPECT_EQ(515, rc.bottom - rc.top);
            EXPECT_NE(nullptr, MonitorFromRect(&rc, MONITOR_DEFAULTTONULL));
        }
        Main()->Close();
    }
}

TEST_F(CameraWindowTest, ClosedWhileMinimisedStoresTheRestoredPlacement)
{
    WriteRegistry("WindowPosX", 60);
    WriteRegistry("WindowPosY", 70);
    WriteRegistry("WindowSizeX", 500);
    WriteRegistry("WindowSizeY", 420);
    Open();
    ShowWindow(MainHwnd(), SW_MINIMIZE);
    PumpMessages();
    ASSERT_TRUE(IsIconic(MainHwnd()));
    Main()->Close();
    const struct
    {
        const char* name;
        DWORD value;
    } expected[] = {{"WindowPosX", 60}, {"WindowPosY", 70}, {"WindowSizeX", 500}, {"WindowSizeY", 420},
                    {"IsWindowMaximized", 0}};
    for (const auto& e : expected)
    {
        DWORD value = 12345;
        EXPECT_TRUE(ReadRegistry(e.name, value)) << e.name;
        EXPECT_EQ(e.value, value) << e.name;
    }
    ASSERT_TRUE(CameraLibrary::OpenCameraWindow(nullptr, ""));
    RECT rc;
    GetWindowRect(MainHwnd(), &rc);
    EXPECT_EQ(500, rc.right - rc.left);
    EXPECT_EQ(60, rc.left);

    // Minimised from maximised: it comes back maximised, over the same restored placement.
    ShowWindow(MainHwnd(), SW_MAXIMIZE);
    ShowWindow(MainHwnd(), SW_MINIMIZE);
    PumpMessages();
    Main()->Close();
    DWORD value = 0;
    ASSERT_TRUE(ReadRegistry("IsWindowMaximized", value));
    EXPECT_EQ(1u, value);
    ASSERT_TRUE(ReadRegistry("WindowSizeX", value));
    EXPECT_EQ(500u, value);
}

TEST_F(CameraWindowTest, LanguageChoiceShowsTheMessageOnlyForTheOtherLanguage)
{
    Open();
    OMessageBoxCatcher catcher;
    Command(CMD_LANGUAGE_ENGLISH);
    EXPECT_TRUE(catcher.boxes.empty());
    Command(CMD_LANGUAGE_RUSSIAN);
    ASSERT_EQ(1u, catcher.boxes.size());
    EXPECT_EQ("Language", catcher.boxes[0].caption);
    EXPECT_EQ("Selected language will be applied after restart", catcher.boxes[0].text);
    EXPECT_EQ(1, OTranslator::GetInstance().GetSavedLanguage());
    EXPECT_EQ(0, OTranslator::GetInstance().GetLanguage());
    EXPECT_TRUE(MenuChecked(CMD_LANGUAGE_RUSSIAN));
    EXPECT_FALSE(MenuChecked(CMD_LANGUAGE_ENGLISH));
    Command(CMD_LANGUAGE_RUSSIAN);
    EXPECT_EQ(1u, catcher.boxes.size());

    // A later menu refresh keeps the chosen language checked; the shut-down stores it.
    Main()->UpdateMenuState();
    EXPECT_TRUE(MenuChecked(CMD_LANGUAGE_RUSSIAN));
    EXPECT_FALSE(MenuChecked(CMD_LANGUAGE_ENGLISH));
    OCamGUIRedirector::DestroyInstance();
    DWORD stored = 0;
    ASSERT_TRUE(ReadRegistry("Language", stored));
    EXPECT_EQ(1u, stored);
}

// The box answers a command of the camera window, which may stand anywhere on a large screen: it opens
// over the window, with its text whole (Wine broke the longest line before its last letter).
TEST_F(CameraWindowTest, LanguageMessageShowsWholeOverTheCameraWindow)
{
    for (const DWORD language : {0u, 1u})
    {
        SCOPED_TRACE(language);
        WriteRegistry("Language", language);
        WriteRegistry("WindowPosX", 30);
        WriteRegistry("WindowPosY", 40);
        Open();
        OMessageBoxCatcher catcher;
        Command(language == 0 ? CMD_LANGUAGE_RUSSIAN : CMD_LANGUAGE_ENGLISH);
        ASSERT_EQ(1u, catcher.boxes.size());
        const RECT& box = catcher.boxes[0].rect;
        RECT window;
        GetWindowRect(MainHwnd(), &window);
        EXPECT_NEAR((window.left + window.right) / 2, (box.left + box.right) / 2, 1);
        EXPECT_NEAR((window.top + window.bottom) / 2, (box.top + box.bottom) / 2, 1);
        EXPECT_TRUE(catcher.boxes[0].textWhole) << catcher.boxes[0].text;
        OCamGUIRedirector::DestroyInstance();
        OTranslator::GetInstance().SetLanguage(0);
        OTranslator::GetInstance().SetSavedLanguage(0);
    }
}

// Under a Russian locale (ANSI code page 1251, its own ctest entry) the Russian captions and the message
// are drawn as Russian letters, whose widths the fits must hold: the "р" that ends "Электронный затвор"
// reaches past its advance.
class RussianCodePageTest : public CameraWindowTest
{
};

TEST_F(RussianCodePageTest, CaptionsAndLanguageMessageShowWhole)
{
    ASSERT_EQ(1251u, GetACP()) << "run under LC_ALL=ru_RU.UTF-8";
    WriteRegistry("Language", 1);
    Open();
    ExpectGroupCaptionsShowInFull(FeatureHwnd());
    OMessageBoxCatcher catcher;
    Command(CMD_LANGUAGE_ENGLISH);
    ASSERT_EQ(1u, catcher.boxes.size());
    EXPECT_TRUE(catcher.boxes[0].textWhole);
    OCamGUIRedirector::DestroyInstance();
    OTranslator::GetInstance().SetLanguage(0);
    OTranslator::GetInstance().SetSavedLanguage(0);
}

TEST_F(CameraWindowTest, LanguageChoiceSurvivesReopeningTheWindow)
{
    // The calibrator reopens the window for every run; the choice made in an earlier one holds.
    struct Case
    {
        DWORD stored; // "Language" at start-up: the language in use
        int chosen;   // command chosen before the window is closed
        int inUse;    // command of the language in use
    } cases[] = {
        {0, CMD_LANGUAGE_RUSSIAN, CMD_LANGUAGE_ENGLISH},
        {1, CMD_LANGUAGE_ENGLISH, CMD_LANGUAGE_RUSSIAN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        WriteRegistry("Language", c.stored);
        Open();
        OMessageBoxCatcher catcher;
        Command(c.chosen);
        ASSERT_EQ(1u, catcher.boxes.size());
        Main()->Close();
        ASSERT_TRUE(CameraLibrary::OpenCameraWindow(nullptr, ""));
        EXPECT_TRUE(MenuChecked(c.chosen));
        EXPECT_FALSE(MenuChecked(c.inUse));

        // Going back to the language in use changes the choice: saved, and the message shown.
        Command(c.inUse);
        EXPECT_EQ(2u, catcher.boxes.size());
        EXPECT_TRUE(MenuChecked(c.inUse));
        OCamGUIRedirector::DestroyInstance();
        DWORD stored = 5;
        ASSERT_TRUE(ReadRegistry("Language", stored));
        EXPECT_EQ(c.stored, stored);
        OTranslator::GetInstance().SetLanguage(0);
        OTranslator::GetInstance().SetSavedLanguage(0);
    }
}

TEST_F(CameraWindowTest, AboutShowsTheLibraryBoxOnlyWhenTheTargetHasNone)
{
    Open();
    OMessageBoxCatcher catcher;
    target.ownAbout = true;
    EXPECT_EQ(0, Command(CMD_ABOUT));
    EXPECT_TRUE(catcher.boxes.empty());
    target.ownAbout = false;
    Command(CMD_ABOUT);
    ASSERT_EQ(1u, catcher.boxes.size());
    EXPECT_EQ("About", catcher.boxes[0].caption);
    EXPECT_EQ((std::vector<int>{0, 0}), target.aboutLanguages);

    Redirector()->SetMessageProcessor(nullptr);
    EXPECT_TRUE(Redirector()->OnAbout(MainHwnd(), 0));
    Command(CMD_CAPTURE);
    EXPECT_EQ(1u, catcher.boxes.size());
    EXPECT_EQ(0, target.captures);
}

TEST_F(CameraWindowTest, RebuiltRedirectorReadsThePictureSettingsAgain)
{
    WriteRegistry("FitImageToWindow", 1);
    WriteRegistry("ShowCentralCross", 7);
    Rebuild();
    EXPECT_TRUE(Main()->GetPictureWnd().IsFitToWindow());
    EXPECT_TRUE(Main()->GetPictureWnd().IsShowCross());
    Main()->GetPictureWnd().SetShowCross(false);
    Rebuild();
    DWORD value = 5;
    ASSERT_TRUE(ReadRegistry("ShowCentralCross", value));
    EXPECT_EQ(0u, value);
    EXPECT_FALSE(Main()->GetPictureWnd().IsShowCross());
    EXPECT_TRUE(Main()->GetPictureWnd().IsFitToWindow());

    // The new redirector works: its window opens on the camera.
    ASSERT_TRUE(CameraLibrary::OpenCameraWindow(nullptr, ""));
    EXPECT_TRUE(Manager()->m_streaming);
    EXPECT_TRUE(MenuChecked(CMD_FIT_TO_WINDOW));
}

// The counts that the leak check below relies on see one object more as soon as it is made.
TEST(GuiObjectCountTest, SeesEachNewBrushMenuAndWindow)
{
    // While the thread has a window, the system's own window for it (IME) stays.
    HWND anchor = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    const GuiObjectCounts before = CountGuiObjects();
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HMENU menu = CreatePopupMenu();
    HWND window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    const GuiObjectCounts during = CountGuiObjects();
    DeleteObject(brush);
    DestroyMenu(menu);
    DestroyWindow(window);
    const GuiObjectCounts after = CountGuiObjects();
    DestroyWindow(anchor);
    EXPECT_EQ(before.gdi + 1, during.gdi);
    EXPECT_EQ(before.user + 2, during.user);
    EXPECT_EQ(before.gdi, after.gdi);
    EXPECT_EQ(before.user, after.user);
}

TEST_F(CameraWindowTest, OpeningAndClosingWhileStreamingLeaksNothing)
{
    Open();
    Main()->Close();
    const size_t objects = g_apiWindows.size();
    int windows = 0;
    GuiObjectCounts counts = {0, 0};
    for (int i = 0; i < 50; ++i)
    {
        ASSERT_TRUE(CameraLibrary::OpenCameraWindow(nullptr, "")) << i;
        PumpMessages();
        if (i % 7 == 0)
            Command(i % 2 ? CMD_FIT_TO_WINDOW : CMD_SHOW_CROSS);
        Main()->Close();
        PumpMessages();
        ASSERT_EQ(nullptr, MainHwnd());
        if (i == 9)
        {
            windows = ThreadWindowCount();
            counts = CountGuiObjects();
        }
    }
    EXPECT_TRUE(Manager()->m_streaming);
    EXPECT_EQ(51, target.closed);
    EXPECT_EQ(objects, g_apiWindows.size());
    EXPECT_EQ(windows, ThreadWindowCount());
    // One object lost per opening showed as 30 more over these 40 openings (a brush or a menu, planted); a
    // few may come and go with the caches of the system.
    const GuiObjectCounts end = CountGuiObjects();
    EXPECT_LE(end.gdi, counts.gdi + 10);
    EXPECT_LE(end.user, counts.user + 10);
}

TEST_F(CameraWindowTest, ChoosingAnotherCameraRebuildsTheFeatureWindow)
{
    Configure({{"Count", "2"}});
    Open();
    HWND combo = Main()->GetControlsWnd().GetCameraCombo();
    EXPECT_TRUE(IsWindowEnabled(combo));
    // The last listed camera ("fw", no "Bits") is current at the start.
    ASSERT_EQ(1, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(12u, Groups().size());
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SendMessageA(Main()->GetControlsWnd().GetHWND(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(0, Manager()->m_currentIndex);
    EXPECT_EQ(13u, Groups().size());
    EXPECT_TRUE(Manager()->m_streaming);
    // The rebuilt feature window takes its ids from 1 again.
    auto* presets = GroupAs<OListGroup>(Groups(), 0);
    ASSERT_NE(nullptr, presets);
    EXPECT_EQ(1, GetDlgCtrlID(presets->m_combo));
}

TEST_F(CameraWindowTest, StoredRussianLanguageTranslatesMenusAndGroups)
{
    WriteRegistry("Language", 1);
    Open();
    char text[128] = "";
    GetMenuStringA(GetMenu(MainHwnd()), CMD_STREAM, text, sizeof(text), MF_BYCOMMAND);
    EXPECT_STREQ("\xC7\xE0\xEF\xF3\xF1\xF2\xE8\xF2\xFC \xE2\xE8\xE4\xE5\xEE\xEF\xEE\xF2\xEE\xEA", text);
    EXPECT_TRUE(MenuChecked(CMD_LANGUAGE_RUSSIAN));
    auto* presets = GroupAs<OListGroup>(Groups(), 0);
    ASSERT_NE(nullptr, presets);
    char item[64] = "";
    SendMessageA(presets->m_combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ("\xD0\xE5\xE6\xE8\xEC 1", item);
}

TEST_F(CameraWindowTest, ActualSizeScrollBarsAndFittedCentring)
{
    Open();
    Command(CMD_STREAM); // a still picture: the capture thread draws nothing meanwhile
    ASSERT_FALSE(Manager()->m_streaming);
    OPictureWnd& picture = Main()->GetPictureWnd();
    HWND hwnd = picture.GetHWND();
    MoveWindow(MainHwnd(), 0, 0, 700, 420, TRUE);
    RECT client;
    GetClientRect(hwnd, &client);
    ASSERT_LT(client.bottom, 480);

    // A picture taller than the window scrolls; SB_BOTTOM moves by one line only.
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &si));
    EXPECT_EQ(480, si.nMax);
    EXPECT_EQ(static_cast<UINT>(client.bottom), si.nPage);
    SendMessageA(hwnd, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(1, picture.GetScrollY());
    // Paging stops where the last page shows the picture's last row.
    for (int i = 0; i < 5; ++i)
        SendMessageA(hwnd, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(480 - client.bottom + 1, picture.GetScrollY());
    SendMessageA(hwnd, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(std::max(480 - 2 * static_cast<int>(client.bottom) + 1, 0), picture.GetScrollY());

    // A window larger than the picture: page W + 1 keeps the bar at 0.
    MoveWindow(MainHwnd(), 0, 0, 1400, 700, TRUE);
    GetClientRect(hwnd, &client);
    ASSERT_GT(client.right, 640);
    si.fMask = SIF_ALL;
    GetScrollInfo(hwnd, SB_HORZ, &si);
    EXPECT_EQ(641u, si.nPage);
    EXPECT_EQ(0, picture.GetScrollX());

    // Fitted into a window wider than the picture: full height, equal bars left and right.
    Command(CMD_FIT_TO_WINDOW);
    PumpMessages();
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    GetClientRect(hwnd, &client);
    HDC dc = GetDC(hwnd);
    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    const int row = client.bottom / 2;
    int left = 0;
    while (left < client.right && GetPixel(dc, left, row) == background)
        ++left;
    int right = client.right - 1;
    while (right > 0 && GetPixel(dc, right, row) == background)
        --right;
    ReleaseDC(hwnd, dc);
    const int expectedWidth = 640 * client.bottom / 480;
    EXPECT_NEAR((client.right - expectedWidth) / 2, left, 3);
    EXPECT_NEAR(left, client.right - 1 - right, 3);
}

TEST_F(CameraWindowTest, ControlsStripScrollsTheFeatureWindow)
{
    Open();
    HWND strip = Main()->GetControlsWnd().GetHWND();
    RECT feature;
    GetClientRect(FeatureHwnd(), &feature);
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(strip, SB_VERT, &si));
    EXPECT_EQ(feature.bottom + 35, si.nMax);
    ASSERT_GT(si.nMax, static_cast<int>(si.nPage));

    // Paging stops one step before the picture window's bar would: at maximum - page.
    for (int i = 0; i < 20; ++i)
        SendMessageA(strip, WM_VSCROLL, SB_PAGEDOWN, 0);
    const int bottom = si.nMax - static_cast<int>(si.nPage);
    EXPECT_EQ(bottom, GetScrollPos(strip, SB_VERT));
    EXPECT_EQ(35 - bottom, ChildRect(FeatureHwnd()).top);
    SendMessageA(strip, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(bottom, GetScrollPos(strip, SB_VERT));

    // A strip taller than its content brings the content back down.
    MoveWindow(MainHwnd(), 0, 0, 850, 1150, TRUE);
    EXPECT_EQ(0, GetScrollPos(strip, SB_VERT));
    EXPECT_EQ(35, ChildRect(FeatureHwnd()).top);
}

TEST_F(CameraWindowTest, OpenCameraWindowFromAnotherThreadIsRefused)
{
    auto openOnAnotherThread = [] {
        bool opened = true;
        std::thread other([&opened] { opened = CameraLibrary::OpenCameraWindow(nullptr, ""); });
        other.join();
        return opened;
    };
    // Built on this thread, the redirector's windows belong here: another thread makes nothing.
    Rebuild();
    EXPECT_FALSE(openOnAnotherThread());
    EXPECT_EQ(nullptr, MainHwnd());
    EXPECT_FALSE(Manager()->m_initialized);
    EXPECT_EQ(nullptr, Manager()->m_eventWindow);

    // Nor does it show a hidden window.
    ASSERT_TRUE(CameraLibrary::OpenCameraWindow(nullptr, ""));
    Main()->Show(false);
    EXPECT_FALSE(openOnAnotherThread());
    ASSERT_NE(nullptr, MainHwnd());
    EXPECT_FALSE(IsWindowVisible(MainHwnd()));
    EXPECT_EQ(GetCurrentThreadId(), GetWindowThreadProcessId(MainHwnd(), nullptr));
    ASSERT_TRUE(CameraLibrary::OpenCameraWindow(nullptr, ""));
    EXPECT_TRUE(IsWindowVisible(MainHwnd()));
    EXPECT_TRUE(Manager()->m_streaming);
}

TEST_F(CameraWindowTest, FlipInFitModeLeavesNothingOfThePreviousFrameBesideTheImage)
{
    WriteRegistry("FitImageToWindow", 1);
    Open();
    Command(CMD_STREAM); // a still picture: the capture thread draws nothing meanwhile
    ASSERT_FALSE(Manager()->m_streaming);
    HWND picture = Main()->GetPictureWnd().GetHWND();
    auto repainted = [picture] {
        InvalidateRect(picture, nullptr, TRUE);
        UpdateWindow(picture);
        return ClientPixels(picture);
    };
    // Window sizes whose scaling rounds differently at the two edges; a flip moves the image by a pixel or more.
    const SIZE sizes[] = {{851, 517}, {903, 611}, {1013, 433}, {737, 829}, {1291, 1085}};
    for (const SIZE& size : sizes)
    {
        MoveWindow(MainHwnd(), 0, 0, size.cx, size.cy, TRUE);
        PumpMessages();
        repainted();
        for (int id : {CMD_FLIP_HORIZONTAL, CMD_FLIP_VERTICAL, CMD_FLIP_HORIZONTAL, CMD_FLIP_VERTICAL})
        {
            Command(id);
            PumpMessages();
            const std::vector<unsigned> drawn = ClientPixels(picture);
            const std::vector<unsigned> expected = repainted();
            ASSERT_EQ(expected.size(), drawn.size());
            size_t differing = 0;
            for (size_t i = 0; i < drawn.size(); ++i)
                differing += drawn[i] != expected[i];
            EXPECT_EQ(0u, differing) << size.cx << "x" << size.cy << " after " << id;
        }
    }
}

TEST_F(CameraWindowTest, ToolbarGlyphsStandOnTheToolbarsOwnFace)
{
    Open();
    HWND toolbar = Main()->GetToolbar();
    ASSERT_NE(nullptr, toolbar);
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
    ASSERT_NE(nullptr, images);
    EXPECT_EQ(7, ImageList_GetImageCount(images));

    // Drawn on any background, an image shows that background around its glyph.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 32, 32);
    HGDIOBJ old = SelectObject(memory, canvas);
    for (COLORREF background : {RGB(240, 240, 240), RGB(10, 120, 30)})
    {
        for (int image = 0; image < 7; ++image)
        {
            HBRUSH brush = CreateSolidBrush(background);
            RECT all = {0, 0, 32, 32};
            FillRect(memory, &all, brush);
            DeleteObject(brush);
            ASSERT_TRUE(ImageList_Draw(images, image, memory, 0, 0, ILD_NORMAL));
            int glyph = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    glyph += GetPixel(memory, x, y) != background;
            EXPECT_EQ(background, GetPixel(memory, 0, 0)) << image;
            EXPECT_EQ(background, GetPixel(memory, 31, 31)) << image;
            EXPECT_GT(glyph, 60) << image;
            EXPECT_LT(glyph, 32 * 32 - 200) << image;
        }
    }
    SelectObject(memory, old);
    DeleteObject(canvas);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    // On screen, a button's image corner has the colour of the bare toolbar beside the buttons.
    UpdateWindow(toolbar);
    RECT bar;
    GetClientRect(toolbar, &bar);
    HDC dc = GetDC(toolbar);
    const COLORREF face = GetPixel(dc, bar.right - 3, (bar.top + bar.bottom) / 2);
    for (int index : {2, 3}) // Capture and Capture last video frame: never checked
    {
        RECT button;
        ASSERT_TRUE(SendMessageA(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)));
        const int left = button.left + (button.right - button.left - 32) / 2;
        const int top = button.top + (button.bottom - button.top - 32) / 2;
        EXPECT_EQ(face, GetPixel(dc, left + 1, top + 1)) << index;
        EXPECT_EQ(face, GetPixel(dc, left + 30, top + 30)) << index;
    }
    ReleaseDC(toolbar, dc);
}

TEST_F(CameraWindowTest, FailedFeatureReadLeavesTheControlAndWritesNothing)
{
    // The refresh after a preset load or mode change reads every feature again; some reads fail.
    struct Case
    {
        const char* what;
        int feature;   // group
        int failing;   // code whose read fails
        int kinds;     // value or automatic-state reads
        bool automatic; // camera's automatic state before the refresh
    } cases[] = {
        {"value after a manual state", 0x81C, 0x81C, CAMSIM_READ_VALUE, false},
        {"value after an automatic state", 0x81C, 0x81C, CAMSIM_READ_VALUE, true},
        {"one value of three", 0x80C, 0x80E, CAMSIM_READ_VALUE, true},
        {"automatic state", 0x820, 0x820, CAMSIM_READ_AUTO, true},
        {"every read of the group", 0x80C, -1, CAMSIM_READ_BOTH, true},
    };
    // A failing read stores nothing, or a careless DLL stores 0 (below Shutter's range, "manual" for an
    // automatic state) and still answers that it failed.
    for (const char* stored : {"", "0"})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.what << (*stored ? ", stores " : "") << stored);
            Configure({{"Count", "1"}}, {{"Value81C", "2000"}, {"Value820", "300"}, {"Value80D", "100"},
                                         {"Value80E", "200"}, {"Value80F", "300"}, {"FailedReadValue", stored}});
            Open();
            IControlGroupFewValues* group = nullptr;
            for (OControlGroupRef& ref : Groups())
                if (auto* values = dynamic_cast<IControlGroupFewValues*>(ref.Get()))
                    if (values->GetFeatureId() == c.feature)
                        group = values;
            ASSERT_NE(nullptr, group);
            const char* name = Manager()->m_cameraList.names[Manager()->m_currentIndex];
            Manager()->CallSetAutoFeature(name, c.feature, c.automatic ? 1 : 0);
            OFeatureBridge(*Manager()).UpdateFeatureControls(Groups(), 8);
            ASSERT_EQ(c.automatic, group->IsAuto());
            std::vector<int> shown;
            std::vector<uint32_t> camera;
            for (int i = 0; i < group->GetCount(); ++i)
            {
                shown.push_back(group->GetValue(i));
                camera.push_back(CameraValue(group->GetValueId(i)));
                ASSERT_EQ(static_cast<uint32_t>(shown.back()), camera.back()) << i;
            }

            ASSERT_TRUE(CamSimFailFeatureReads(c.failing, -1, c.kinds));
            OFeatureBridge(*Manager()).UpdateFeatureControls(Groups(), 8);
            CamSimFailFeatureReads(-1, 0);
            EXPECT_EQ(c.automatic, group->IsAuto());
            for (int i = 0; i < group->GetCount(); ++i)
            {
                EXPECT_EQ(shown[i], group->GetValue(i)) << i;
                EXPECT_EQ(camera[i], CameraValue(group->GetValueId(i))) << i;
            }
        }
    }
}

// A read that fails while the window is built leaves no initial value or state on show that the camera may
// not hold (Shutter's 0 lies outside 1..4095, Gain's "Auto" while the camera is manual): the value shows as
// unknown, its box empty and its controls off, the state with neither radio button checked, and nothing is
// written. The first read that succeeds shows the camera's value and state.
TEST_F(CameraWindowTest, UnreadFeatureShowsAsUnknownUntilARead)
{
    const struct Case
    {
        const char* what;
        int failing;   // code whose reads fail, -1 every code
        int kinds;
    } cases[] = {
        {"every read", -1, CAMSIM_READ_BOTH},
        {"Shutter's value", 0x81C, CAMSIM_READ_VALUE},
        {"Gain's manual/auto state", 0x820, CAMSIM_READ_AUTO},
        {"White Balance's G value", 0x80E, CAMSIM_READ_VALUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Configure({{"Count", "1"}}, {{"Value81C", "2000"}, {"Value820", "300"}, {"Value80E", "200"}});
        Open();
        const char* name = Manager()->m_cameraList.names[Manager()->m_currentIndex];
        // The camera's state, set apart from what the groups start with: Gain manual, White Balance automatic.
        Manager()->CallSetAutoFeature(name, 0x820, 0);
        Manager()->CallSetAutoFeature(name, 0x80C, 1);
        Main()->Close();
        ASSERT_TRUE(CamSimFailFeatureReads(c.failing, -1, c.kinds));
        ASSERT_TRUE(CameraLibrary::OpenCameraWindow(nullptr, ""));
        PumpMessages();
        CamSimFailFeatureReads(-1, 0);

        std::vector<IControlGroupFewValues*> groups;
        for (OControlGroupRef& ref : Groups())
            if (auto* values = dynamic_cast<IControlGroupFewValues*>(ref.Get()))
                groups.push_back(values);
        ASSERT_FALSE(groups.empty());
        for (IControlGroupFewValues* group : groups)
        {
            SCOPED_TRACE(testing::Message() << "feature 0x" << std::hex << group->GetFeatureId());
            auto* one = dynamic_cast<OControlGroupFewValues<1>*>(group);
            auto* three = dynamic_cast<OControlGroupFewValues<3>*>(group);
            ASSERT_TRUE(one || three);
            const bool autoFails = (c.kinds & CAMSIM_READ_AUTO) && (c.failing == -1 || c.failing == group->GetFeatureId());
            if (group->HasAutoManual())
            {
                HWND manual = one ? one->GetManualRadio() : three->GetManualRadio();
                HWND automatic = one ? one->GetAutoRadio() : three->GetAutoRadio();
                EXPECT_EQ(!autoFails, group->IsAutoKnown());
                if (autoFails)
                {
                    EXPECT_EQ(BST_UNCHECKED, SendMessageA(manual, BM_GETCHECK, 0, 0));
                    EXPECT_EQ(BST_UNCHECKED, SendMessageA(automatic, BM_GETCHECK, 0, 0));
                }
            }
            for (int i = 0; i < group->GetCount(); ++i)
            {
                const FeatureValueRecord& record = one ? one->GetRecord(i) : three->GetRecord(i);
                const bool valueFails =
                    (c.kinds & CAMSIM_READ_VALUE) && (c.failing == -1 || c.failing == group->GetValueId(i));
                EXPECT_EQ(!valueFails, group->IsValueKnown(i)) << i;
                if (valueFails)
                {
                    EXPECT_EQ("", TextOf(record.valueBox)) << i;
                    EXPECT_FALSE(IsWindowEnabled(record.scrollBar)) << i;
                }
                else
                {
                    EXPECT_EQ(static_cast<int>(CameraValue(group->GetValueId(i))), group->GetValue(i)) << i;
                    EXPECT_NE("", TextOf(record.valueBox)) << i;
                }
                if (autoFails || (group->HasAutoManual() && group->IsAuto()))
                {
                    EXPECT_FALSE(IsWindowEnabled(record.scrollBar)) << i;
                }
            }
        }
        // Nothing was written in place of the unread values.
        EXPECT_EQ(2000u, CameraValue(0x81C));
        EXPECT_EQ(200u, CameraValue(0x80E));

        // A refresh whose reads succeed shows the camera's values and states.
        OFeatureBridge(*Manager()).UpdateFeatureControls(Groups(), 8);
        for (IControlGroupFewValues* group : groups)
        {
            SCOPED_TRACE(testing::Message() << "refreshed feature 0x" << std::hex << group->GetFeatureId());
            auto* one = dynamic_cast<OControlGroupFewValues<1>*>(group);
            auto* three = dynamic_cast<OControlGroupFewValues<3>*>(group);
            bool cameraAuto = false;
            if (group->HasAutoManual())
            {
                int automatic = -1;
                ASSERT_NE(0, Manager()->CallGetAutoFeature(name, group->GetFeatureId(), &automatic));
                cameraAuto = automatic != 0;
                EXPECT_TRUE(group->IsAutoKnown());
                EXPECT_EQ(cameraAuto, group->IsAuto());
                HWND manual = one ? one->GetManualRadio() : three->GetManualRadio();
                EXPECT_EQ(cameraAuto ? BST_UNCHECKED : BST_CHECKED, SendMessageA(manual, BM_GETCHECK, 0, 0));
            }
            for (int i = 0; i < group->GetCount(); ++i)
            {
                const FeatureValueRecord& record = one ? one->GetRecord(i) : three->GetRecord(i);
                EXPECT_TRUE(group->IsValueKnown(i)) << i;
                EXPECT_EQ(static_cast<int>(CameraValue(group->GetValueId(i))), group->GetValue(i)) << i;
                EXPECT_NE("", TextOf(record.valueBox)) << i;
                if (group->HasAutoManual())
                {
                    EXPECT_EQ(!cameraAuto, IsWindowEnabled(record.scrollBar) != FALSE) << i;
                }
            }
        }
        Main()->Close();
    }
}
