/*
 * Tests the window control groups: the reference-counted group holder, feature groups with one or
 * three scroll-bar rows and optional auto/manual radios, the list group with its combo and
 * buttons, and the sub-frame group's size and position rows. Each test puts a group into an
 * OGroupHost's groups through an OControlGroupRef, so the host owns it. It then sets the group up
 * with Init, SetLimits or its items, and calls Create with a left offset and a top. Only after
 * that does it read the child windows or send scroll and command messages through the host window.
 * host.handledBy then tells which group index took the message, and the group's changed flags tell
 * what it reported.
 */
#include "camera/window/ControlGroupFewValues.h"
#include "camera/window/ControlGroupSubFrame.h"
#include "camera/window/ListGroup.h"

#include "tests/camera/window/GuiTestSupport.h"
#include "tests/support/ControlDrawing.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// Smallest possible group: its destructor bumps a counter owned by the test, so the test can see
// exactly when the last reference deletes it. Create returns a zero size and Handle claims no
// message.
class OCountedGroup : public OControlGroupBase
{
public:
    explicit OCountedGroup(int* deletions) : m_deletions(deletions) {}
    ~OCountedGroup() override { ++*m_deletions; }
    std::pair<int, int> Create(IAPIWindow*, const int&, const int&) override { return {0, 0}; }
    bool Handle(const HWND&, const WORD&, const WORD&) override { return false; }
    bool IsChanged() override { return false; }

private:
    // Points at the caller's counter, which must outlive the group.
    int* m_deletions;
};

// The host takes ownership before Init runs, so the returned raw pointer stays valid for as long
// as the host lives. Every feature group gets id 0x800; only a three-row group gets per-row ids
// and captions.
template <int N>
OControlGroupFewValues<N>* AddFeatureGroup(OGroupHost& host, bool manual, bool automatic, FeatureRange range,
                                           float scale = 1.0f)
{
    auto* group = new OControlGroupFewValues<N>;
    host.groups.push_back(OControlGroupRef(group));
    group->Init(0x800, "Feature", manual, automatic, range, scale);
    // N is a template constant, so for one-row groups this branch never runs; indexes 1 and 2
    // exist only with three rows.
    if (N == 3)
    {
        group->SetValueInfo(0, 0x80D, "R");
        group->SetValueInfo(1, 0x80E, "G");
        group->SetValueInfo(2, 0x80F, "B");
    }
    return group;
}

// IsWindowEnabled returns a BOOL, which is compared with FALSE to yield a plain bool for
// EXPECT_EQ.
bool Enabled(HWND control)
{
    return IsWindowEnabled(control) != FALSE;
}

} // namespace

// The second copy raises the count to 2, and leaving its scope drops it again without deleting.
// Assigning to third shares the group, so releasing first leaves third as the sole owner, and its
// release is the one that deletes. Releasing a default-constructed reference must do nothing.
TEST(ControlGroupRef, LastReleaseDeletesTheGroup)
{
    int deletions = 0;
    OControlGroupBase* group = new OCountedGroup(&deletions);
    OControlGroupRef first(group);
    {
        OControlGroupRef second(first);
        EXPECT_EQ(2, group->GetRefCount());
    }
    EXPECT_EQ(0, deletions);
    OControlGroupRef third;
    third = first;
    first.Release();
    first.Release(); // a released reference is null: nothing happens
    EXPECT_EQ(0, deletions);
    third.Release();
    EXPECT_EQ(1, deletions);
    OControlGroupRef empty;
    empty.Release();
}

// Heights from the table: one row without radios is 43, and radios add 20 (63). Each extra row
// adds 20, giving 83 and 103 for three rows. Radios appear only when both manual and automatic are
// allowed. Bars start disabled whenever automatic is allowed, and the width is 270 in every case.
TEST(FeatureValueGroup, SizeRadioButtonsAndInitialEnabling)
{
    struct Case
    {
        int values;
        bool manual;
        bool automatic;
        int height;
        bool radios;
        bool enabled;
    } cases[] = {
        {1, true, true, 63, true, false},  {1, false, true, 43, false, false}, {1, true, false, 43, false, true},
        {1, false, false, 43, false, true}, {3, true, true, 103, true, false}, {3, false, false, 83, false, true},
    };
    for (const Case& c : cases)
    {
        OGroupHost host;
        // The two branches return different template types, so one is cast to the shared interface
        // to give the conditional a common type.
        IControlGroupFewValues* group = c.values == 1
                                            ? static_cast<IControlGroupFewValues*>(AddFeatureGroup<1>(host, c.manual, c.automatic, {0, 255}))
                                            : AddFeatureGroup<3>(host, c.manual, c.automatic, {0, 255});
        const std::pair<int, int> size = group->Create(&host, 4, 10);
        EXPECT_EQ(270, size.first);
        EXPECT_EQ(c.height, size.second) << c.values << c.manual << c.automatic;
        EXPECT_EQ(c.radios, group->HasAutoManual());
        const std::vector<HWND> bars = Children(host.GetHWND(), "SCROLLBAR");
        ASSERT_EQ(static_cast<size_t>(c.values), bars.size());
        for (HWND bar : bars)
            EXPECT_EQ(c.enabled, Enabled(bar));
        // The group box is as high as the group minus the gap below it.
        bool foundBox = false;
        // Masking the style with 0xF keeps only the button-type bits, so only the group box
        // matches BS_GROUPBOX. Its top is the top passed to Create, and it is 3 pixels shorter
        // than the group's height.
        for (HWND button : Children(host.GetHWND(), "BUTTON"))
            if ((GetWindowLongA(button, GWL_STYLE) & 0xF) == BS_GROUPBOX)
            {
                const RECT rc = ChildRect(button);
                EXPECT_EQ(c.height - 3, rc.bottom - rc.top);
                EXPECT_EQ(238, rc.right - rc.left);
                EXPECT_EQ(10, rc.top);
                foundBox = true;
            }
        EXPECT_TRUE(foundBox);
    }
}

// A group box leaves a gap in its frame as wide as its caption's extent, and Wine draws the caption a
// pixel or two wider than that where the last letter reaches beyond its advance ("w" in the dialog font
// here, the Russian "р" of a 1251 code page): such a letter ran into the frame or was cut by it.
TEST(FeatureValueGroup, CaptionShowsWholeBesideItsFrame)
{
    // Records whether any caption was drawn past its measured extent, so the test can show it
    // really met the case it guards against.
    bool overhanging = false;
    for (const char* caption : {"Gamma", "Shutter", "Frame Exposure", "Narrow", "Yellow glow"})
    {
        SCOPED_TRACE(caption);
        OGroupHost host;
        auto* group = new OControlGroupFewValues<1>;
        host.groups.push_back(OControlGroupRef(group));
        group->Init(0x800, caption, true, true, {0, 255}, 1.0f);
        group->Create(&host, 4, 10);
        ExpectGroupCaptionsShowInFull(host.GetHWND());
        // Widening char by char is only right for these ASCII captions.
        const TextInk ink = DrawnTextInk(host.GetFont(), std::wstring(caption, caption + strlen(caption)));
        overhanging = overhanging || ink.end > ink.extent;
    }
    // Else the font draws no caption here beyond its extent, and the fit is not put to the test.
    EXPECT_TRUE(overhanging);
}

TEST(FeatureValueGroup, WhiteBalanceRowsAndOneValueRow)
{
    OGroupHost host;
    // This group has radios, so its bars start 18 pixels in and are 170 wide. The radio-less group
    // below starts 6 pixels in with 182-pixel bars, and its first row sits 15 below the group top
    // of 200. Value boxes show a single space until a value is set.
    auto* balance = AddFeatureGroup<3>(host, true, true, {0, 1023});
    balance->Create(&host, 4, 0);
    auto* single = AddFeatureGroup<1>(host, false, false, {0, 255});
    single->Create(&host, 4, 200);
    const int rows[3] = {37, 57, 77};
    for (int i = 0; i < 3; ++i)
    {
        const RECT bar = ChildRect(balance->GetRecord(i).scrollBar);
        EXPECT_EQ(4 + 18, bar.left);
        EXPECT_EQ(170, bar.right - bar.left);
        EXPECT_EQ(rows[i], bar.top);
        const RECT box = ChildRect(balance->GetRecord(i).valueBox);
        EXPECT_EQ(4 + 192, box.left);
        EXPECT_EQ(" ", TextOf(balance->GetRecord(i).valueBox));
    }
    const RECT bar = ChildRect(single->GetRecord(0).scrollBar);
    EXPECT_EQ(4 + 6, bar.left);
    EXPECT_EQ(182, bar.right - bar.left);
    EXPECT_EQ(215, bar.top);
    // Without SetValueInfo, a one-row group's value id is the group id itself.
    EXPECT_EQ(0x800, single->GetValueId(0));

    // Switching White Balance between manual and auto moves all three rows at once.
    balance->SetAuto(false);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Enabled(balance->GetRecord(i).scrollBar));
    // handledBy 0 means the first group took the click, but choosing the state already shown is
    // not a change.
    SendCommand(host.GetHWND(), balance->GetManualRadio(), BN_CLICKED);
    EXPECT_EQ(0, host.handledBy);
    EXPECT_FALSE(balance->IsChanged()); // already manual
    // Clicking auto flags an auto change and turns off every row's bar and value box together.
    SendCommand(host.GetHWND(), balance->GetAutoRadio(), BN_CLICKED);
    EXPECT_TRUE(balance->IsAutoChanged());
    EXPECT_TRUE(balance->IsAuto());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(Enabled(balance->GetRecord(i).scrollBar));
        EXPECT_FALSE(Enabled(balance->GetRecord(i).valueBox));
    }
}

// A state shown as unknown is the operator's to pick: either radio button then counts as a change to write,
// even the one that matches the group's initial state; a value shown as unknown keeps its controls off.
TEST(FeatureValueGroup, PickingAStateShownAsUnknownIsAChange)
{
    for (bool pickAuto : {true, false})
    {
        SCOPED_TRACE(pickAuto ? "Auto" : "Manual");
        OGroupHost host;
        auto* group = AddFeatureGroup<3>(host, true, true, {0, 1023});
        group->Create(&host, 4, 0);
        // Row 1 is marked unknown and shows an empty box, unlike the single space of a value never
        // set. With the auto state unknown, every bar starts off, known values included.
        group->SetValue(0, 10);
        group->SetValueUnknown(1);
        group->SetValue(2, 30);
        group->SetAutoUnknown();
        EXPECT_FALSE(group->IsAutoKnown());
        EXPECT_EQ(BST_UNCHECKED, SendMessageA(group->GetManualRadio(), BM_GETCHECK, 0, 0));
        EXPECT_EQ(BST_UNCHECKED, SendMessageA(group->GetAutoRadio(), BM_GETCHECK, 0, 0));
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(Enabled(group->GetRecord(i).scrollBar)) << i;
        EXPECT_EQ("", TextOf(group->GetRecord(1).valueBox));

        // After either radio, the known rows follow the chosen mode, while the unknown row stays
        // off whatever mode is picked.
        SendCommand(host.GetHWND(), pickAuto ? group->GetAutoRadio() : group->GetManualRadio(), BN_CLICKED);
        EXPECT_TRUE(group->IsAutoChanged());
        EXPECT_TRUE(group->IsAutoKnown());
        EXPECT_EQ(pickAuto, group->IsAuto());
        EXPECT_EQ(pickAuto ? BST_CHECKED : BST_UNCHECKED, SendMessageA(group->GetAutoRadio(), BM_GETCHECK, 0, 0));
        EXPECT_EQ(!pickAuto, Enabled(group->GetRecord(0).scrollBar));
        EXPECT_EQ(!pickAuto, Enabled(group->GetRecord(2).scrollBar));
        EXPECT_FALSE(Enabled(group->GetRecord(1).scrollBar));
        EXPECT_FALSE(group->IsValueKnown(1));

        // A value read later shows and gets its controls back.
        group->SetValue(1, 20);
        EXPECT_TRUE(group->IsValueKnown(1));
        EXPECT_EQ("20", TextOf(group->GetRecord(1).valueBox));
        // The row regains the enabling that matches the chosen mode.
        EXPECT_EQ(!pickAuto, Enabled(group->GetRecord(1).scrollBar));
    }
}

TEST(FeatureValueGroup, ScrollingMovesTheValueAndReportsOnlyAtTheEnd)
{
    OGroupHost host;
    auto* group = AddFeatureGroup<1>(host, false, false, {0, 255});
    group->Create(&host, 4, 0);
    group->SetValue(0, 100);
    HWND bar = group->GetRecord(0).scrollBar;
    HWND box = group->GetRecord(0).valueBox;
    EXPECT_EQ("100", TextOf(box));
    EXPECT_EQ(100, ScrollPos(bar));

    struct Step
    {
        WORD code;
        int value;
        bool changed;
    } steps[] = {
        {SB_LINERIGHT, 101, false}, {SB_ENDSCROLL, 101, true}, {SB_PAGELEFT, 91, true},
        {SB_LEFT, 90, true},        {SB_RIGHT, 91, true},      {SB_THUMBPOSITION, 91, true},
    };
    for (const Step& s : steps)
    {
        SendScroll(host.GetHWND(), bar, s.code);
        EXPECT_EQ(0, host.handledBy);
        EXPECT_EQ(s.value, group->GetValue(0)) << s.code;
        EXPECT_EQ(std::to_string(s.value), TextOf(box));
        EXPECT_EQ(s.changed, group->IsChanged()) << s.code;
    }

    // A step beyond the range's end changes nothing, yet the end of the action still reports.
    group->SetValue(0, 255);
    EXPECT_FALSE(group->IsChanged());
    SendScroll(host.GetHWND(), bar, SB_LINERIGHT);
    EXPECT_EQ(255, group->GetValue(0));
    EXPECT_FALSE(group->IsChanged());
    SendScroll(host.GetHWND(), bar, SB_ENDSCROLL);
    EXPECT_TRUE(group->IsValueChanged(0));

    // The value box is not one of the group's event sources.
    SendCommand(host.GetHWND(), box, STN_CLICKED);
    EXPECT_EQ(-1, host.handledBy);
}

TEST(FeatureValueGroup, ValueText)
{
    // The shown text is the value times the scale: a scale of 1 gives an integer with its sign,
    // and 0.05 gives two decimals, so 20 gives 1.00 and 1 gives 0.05.
    EXPECT_EQ("128", FormatFeatureValue(128, 1.0f));
    EXPECT_EQ("1.00", FormatFeatureValue(20, 0.05f));
    EXPECT_EQ("0.05", FormatFeatureValue(1, 0.05f));
    EXPECT_EQ("-3", FormatFeatureValue(-3, 1.0f));
}

// The combo is enabled only with at least two items, and its count always matches the items. The
// width stays 270 and the combo 175 whatever the count.
TEST(ListGroup, EnablingOfTheListAndOfSave)
{
    struct Case
    {
        int items;
        bool enabled;
    } cases[] = {{0, false}, {1, false}, {2, true}};
    for (const Case& c : cases)
    {
        OGroupHost host;
        auto* list = new OListGroup;
        host.groups.push_back(OControlGroupRef(list));
        for (int i = 0; i < c.items; ++i)
            list->m_items.push_back("Mode " + std::to_string(i));
        EXPECT_EQ(270, list->Create(&host, 4, 0).first);
        EXPECT_EQ(c.enabled, Enabled(list->m_combo));
        EXPECT_EQ(c.items, SendMessageA(list->m_combo, CB_GETCOUNT, 0, 0));
        EXPECT_EQ(175, ChildRect(list->m_combo).right - ChildRect(list->m_combo).left);
    }

    OGroupHost host;
    auto* presets = new OListGroup;
    host.groups.push_back(OControlGroupRef(presets));
    presets->m_items = {"Default", "Preset  1", "Preset  2"};
    presets->m_hasButtons = true;
    // With buttons the group is 30 high and the combo moves to 39 pixels past the left offset.
    // Save starts disabled before any choice.
    EXPECT_EQ(30, presets->Create(&host, 4, 0).second);
    EXPECT_FALSE(Enabled(presets->m_saveButton));
    EXPECT_EQ(39 + 4, ChildRect(presets->m_combo).left);

    struct Choice
    {
        int index;
        bool saveEnabled;
    } choices[] = {{2, true}, {0, false}, {1, true}};
    for (const Choice& choice : choices)
    {
        // Cleared each round so that each choice proves its own notification set the flag.
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the command is sent by hand.
        presets->m_selectionChanged = false;
        SendMessageA(presets->m_combo, CB_SETCURSEL, choice.index, 0);
        SendCommand(host.GetHWND(), presets->m_combo, CBN_SELCHANGE);
        EXPECT_TRUE(presets->m_selectionChanged);
        EXPECT_EQ(choice.index, presets->m_selection);
        EXPECT_EQ(choice.saveEnabled, Enabled(presets->m_saveButton));
    }
    presets->m_selectionChanged = false;
    // A load click sets only its own flag: neither the save flag nor the selection flag.
    SendCommand(host.GetHWND(), presets->m_loadButton, BN_CLICKED);
    EXPECT_TRUE(presets->m_loadClicked);
    EXPECT_FALSE(presets->m_saveClicked);
    EXPECT_FALSE(presets->m_selectionChanged);
}

namespace {

// Builds a host holding one sub-frame group, sets its limits before Create, and checks that every
// configuration used here yields a height of 123. Bar and Box give a row's scroll bar and its
// shown text.
struct SubFrameFixture
{
    OGroupHost host;
    // Raw pointer whose ownership passes to the host in the constructor.
    OControlGroupSubFrame* frame = new OControlGroupSubFrame;

    SubFrameFixture(SubFramePair size, SubFramePair position, SubFramePair maximum, SubFramePair unit, bool enabled = true)
    {
        host.groups.push_back(OControlGroupRef(frame));
        frame->SetLimits(size, position, maximum, unit, enabled);
        EXPECT_EQ(123, frame->Create(&host, 4, 0).second);
    }
    HWND Bar(int row) const { return frame->m_rows[row].scrollBar; }
    std::string Box(int row) const { return TextOf(frame->m_rows[row].valueBox); }
};

} // namespace

TEST(SubFrameGroup, CentringArithmetic)
{
    // Width 1000 of 1280 in steps of 4: the X bar runs 0..70 ((1280-1000)/4) and the W bar runs
    // 1..320 (1280/4).
    SubFrameFixture f({1000, 800}, {0, 0}, {1280, 1024}, {4, 2});
    int minimum = 0, maximum = 0;
    ScrollRange(f.Bar(OControlGroupSubFrame::RowX), minimum, maximum);
    EXPECT_EQ(0, minimum);
    EXPECT_EQ(70, maximum);
    ScrollRange(f.Bar(OControlGroupSubFrame::RowW), minimum, maximum);
    EXPECT_EQ(1, minimum);
    EXPECT_EQ(320, maximum);
    EXPECT_FALSE(f.frame->m_centered);
    EXPECT_TRUE(Enabled(f.Bar(OControlGroupSubFrame::RowX)));

    // Centring gives X = (1280-1000)/2 = 140, shown as bar position 140/4 = 35, and Y =
    // (1024-800)/2 = 112. It also disables the X and Y bars.
    SendCommand(f.host.GetHWND(), f.frame->m_centerBox, BN_CLICKED);
    EXPECT_EQ(140u, f.frame->m_rows[OControlGroupSubFrame::RowX].value);
    EXPECT_EQ("140", f.Box(OControlGroupSubFrame::RowX));
    EXPECT_EQ(35, ScrollPos(f.Bar(OControlGroupSubFrame::RowX)));
    EXPECT_EQ(112u, f.frame->m_rows[OControlGroupSubFrame::RowY].value);
    EXPECT_TRUE(f.frame->IsChanged());
    EXPECT_EQ(BST_CHECKED, SendMessageA(f.frame->m_centerBox, BM_GETCHECK, 0, 0));
    EXPECT_FALSE(Enabled(f.Bar(OControlGroupSubFrame::RowX)));
    EXPECT_FALSE(Enabled(f.Bar(OControlGroupSubFrame::RowY)));

    // Widening while centred keeps the area in the middle.
    f.frame->m_changed = false;
    // One line step widens to 1004. The recentred X is (1280-1004)/2 = 138, rounded down to the
    // 4-pixel unit, giving 136. As with feature rows, the change reports only at SB_ENDSCROLL.
    SendScroll(f.host.GetHWND(), f.Bar(OControlGroupSubFrame::RowW), SB_LINERIGHT);
    EXPECT_EQ(1004u, f.frame->m_rows[OControlGroupSubFrame::RowW].value);
    EXPECT_EQ(136u, f.frame->m_rows[OControlGroupSubFrame::RowX].value);
    EXPECT_FALSE(f.frame->IsChanged());
    SendScroll(f.host.GetHWND(), f.Bar(OControlGroupSubFrame::RowW), SB_ENDSCROLL);
    EXPECT_TRUE(f.frame->IsChanged());

    // Clearing the mark moves nothing.
    f.frame->m_changed = false;
    // Unchecking re-enables the position bars and keeps X at 136, with no change reported.
    SendCommand(f.host.GetHWND(), f.frame->m_centerBox, BN_CLICKED);
    EXPECT_FALSE(f.frame->IsChanged());
    EXPECT_EQ(136u, f.frame->m_rows[OControlGroupSubFrame::RowX].value);
    EXPECT_TRUE(Enabled(f.Bar(OControlGroupSubFrame::RowX)));
}

TEST(SubFrameGroup, PositionFollowsTheSizeOnlyAtTheEdge)
{
    // At X 280 the area touches the right edge (280+1000 = 1280), so widening to 1004 pushes X
    // back to 276 and the X bar's top to 276/4 = 69.
    SubFrameFixture f({1000, 800}, {280, 0}, {1280, 1024}, {4, 2});
    EXPECT_EQ(70, ScrollPos(f.Bar(OControlGroupSubFrame::RowX)));
    SendScroll(f.host.GetHWND(), f.Bar(OControlGroupSubFrame::RowW), SB_LINERIGHT);
    EXPECT_EQ(276u, f.frame->m_rows[OControlGroupSubFrame::RowX].value);
    EXPECT_EQ("276", f.Box(OControlGroupSubFrame::RowX));
    int minimum = 0, maximum = 0;
    ScrollRange(f.Bar(OControlGroupSubFrame::RowX), minimum, maximum);
    EXPECT_EQ(69, maximum);

    // Narrowing leaves a position that still fits where it is.
    SendScroll(f.host.GetHWND(), f.Bar(OControlGroupSubFrame::RowW), SB_PAGELEFT);
    EXPECT_EQ(964u, f.frame->m_rows[OControlGroupSubFrame::RowW].value);
    EXPECT_EQ(276u, f.frame->m_rows[OControlGroupSubFrame::RowX].value);
}

TEST(SubFrameGroup, RefreshRoundsPositionsButNotSizes)
{
    // The size 1001 is shown as given, with bar position 1001/4 = 250. Positions are rounded down
    // to the units: 7 to 4, and 3 to 2.
    SubFrameFixture f({1001, 4}, {7, 3}, {1280, 1024}, {4, 2});
    EXPECT_EQ("1001", f.Box(OControlGroupSubFrame::RowW));
    EXPECT_EQ(250, ScrollPos(f.Bar(OControlGroupSubFrame::RowW)));
    EXPECT_EQ(4u, f.frame->m_rows[OControlGroupSubFrame::RowX].value);
    EXPECT_EQ("2", f.Box(OControlGroupSubFrame::RowY));

    // The height cannot go below one unit.
    SendScroll(f.host.GetHWND(), f.Bar(OControlGroupSubFrame::RowH), SB_LINELEFT);
    SendScroll(f.host.GetHWND(), f.Bar(OControlGroupSubFrame::RowH), SB_LINELEFT);
    EXPECT_EQ(2u, f.frame->m_rows[OControlGroupSubFrame::RowH].value);
}

TEST(SubFrameGroup, DisabledModeAndBrokenUnitsStillShowValues)
{
    // Disabled mode turns off all four bars and the centre box but still shows the values.
    SubFrameFixture disabled({640, 480}, {0, 0}, {640, 480}, {8, 8}, false);
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(Enabled(disabled.Bar(row)));
    EXPECT_FALSE(Enabled(disabled.frame->m_centerBox));
    EXPECT_EQ("640", disabled.Box(OControlGroupSubFrame::RowW));

    // Units of 0 and a size above the maximum must not crash or wrap around.
    SubFrameFixture broken({700, 500}, {0, 0}, {640, 480}, {0, 0});
    int minimum = 0, maximum = 0;
    ScrollRange(broken.Bar(OControlGroupSubFrame::RowX), minimum, maximum);
    // A size above the maximum gives an X range ending at 0 instead of a wrapped-around value.
    EXPECT_EQ(0, maximum);
    // Centring with zero units and an oversized width must also run without failing.
    SendCommand(broken.host.GetHWND(), broken.frame->m_centerBox, BN_CLICKED);
    SendScroll(broken.host.GetHWND(), broken.Bar(OControlGroupSubFrame::RowW), SB_LINELEFT);
    // The bar holds the width inside its range of 1 to 640 single-pixel steps.
    EXPECT_EQ("639", broken.Box(OControlGroupSubFrame::RowW));
}
