/*
 * Edits a camera scan area as four scroll-bar rows (width, height, left and top), each stored in
 * pixels but moved in whole steps of the horizontal or vertical unit, plus a Center check box.
 * SetLimits loads values, maxima and units, and UpdateControls pushes them into the scroll bars.
 * Handle turns scroll and click notifications back into row values. Each position row is bound to
 * the size row two indices below it, because the room left for X or Y is the maximum less W or H.
 * m_changed records operator edits, and both Create and SetLimits clear it after their own update.
 */
#include "camera/window/ControlGroupSubFrame.h"

#include "camera/window/APIWindow.h"
#include "camera/window/Translator.h"

#include <cstdio>

OControlGroupSubFrame::OControlGroupSubFrame()
    : m_enabled(false), m_centerBox(nullptr), m_centerBoxId(0), m_centered(false), m_maxWidth(0),
      m_horizontalUnit(0), m_maxHeight(0), m_verticalUnit(0), m_changed(false)
{
}

uint32_t OControlGroupSubFrame::UnitOf(int row) const
{
    // A mode without a settable scan area may report a unit of 0; step by single pixels then.
    uint32_t unit = (row == RowW || row == RowX) ? m_horizontalUnit : m_verticalUnit;
    return unit ? unit : 1;
}

uint32_t OControlGroupSubFrame::MaximumOf(int row) const
{
    return (row == RowW || row == RowX) ? m_maxWidth : m_maxHeight;
}

// The size row is looked up at positionRow - 2, so X pairs with W and Y with H. Example: maximum
// 1280, width 640 and unit 8 give (1280 - 640) / 8 = 80 steps, while a width of 1280 or more gives
// 0.
uint32_t OControlGroupSubFrame::PositionLimit(int positionRow) const
{
    const uint32_t maximum = MaximumOf(positionRow);
    const uint32_t size = m_rows[positionRow - 2].value;
    return maximum > size ? (maximum - size) / UnitOf(positionRow) : 0;
}

void OControlGroupSubFrame::ShowValue(int row)
{
    // Sixteen bytes hold the ten digits of the largest 32-bit value plus the terminator.
    char text[16];
    std::snprintf(text, sizeof(text), "%u", static_cast<unsigned>(m_rows[row].value));
    SetText(m_rows[row].valueBox, text);
}

void OControlGroupSubFrame::EnablePositionRows()
{
    // X and Y stay greyed while the group is disabled or the area is kept centred, because their
    // values are then computed rather than chosen.
    const bool enable = m_enabled && !m_centered;
    for (int row = RowX; row <= RowY; ++row)
    {
        EnableControl(m_rows[row].scrollBar, enable);
        EnableControl(m_rows[row].valueBox, enable);
    }
}

std::pair<int, int> OControlGroupSubFrame::Create(IAPIWindow* parent, const int& x, const int& y)
{
    OTranslator& tr = OTranslator::GetInstance();
    CreateGroupBox(parent, tr.Translate("Frame size and position"), x, y, 120);
    static const char* const kLabels[4] = {"W", "H", "X", "Y"};
    // Row tops are relative to y. The 40-pixel gap between H and X holds the Center box, which is
    // placed at y + 55.
    static const int kRowTop[4] = {15, 35, 75, 95};
    for (int row = 0; row < 4; ++row)
    {
        const int top = y + kRowTop[row];
        CreateRowLabel(parent, tr.Translate(kLabels[row]), x, top);
        RowControls& r = m_rows[row];
        r.valueBoxId = parent->NewControlId();
        r.valueBox = CreateValueBox(parent, x, top, r.valueBoxId);
        r.scrollBarId = parent->NewControlId();
        r.scrollBar = CreateScrollBar(parent, x + 18, top, 170, r.scrollBarId);
        BringWindowToTop(r.scrollBar);
        // The Center box is created right after the H row, so its control id falls between the ids
        // of the size rows and the position rows.
        if (row == RowH)
        {
            m_centerBoxId = parent->NewControlId();
            m_centerBox = CreateControl(parent, 0, "BUTTON", tr.Translate("Center"),
                                        WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_CHECKBOX, x + 20, y + 55,
                                        160, 20, m_centerBoxId);
        }
    }
    // m_centerBox is set by now, so UpdateControls does not return early. It may snap X and Y to
    // unit multiples, which is not an operator edit, so the flag is cleared after it.
    UpdateControls();
    m_changed = false;
    return std::make_pair(270, 123);
}

// Before Create the controls do not exist. UpdateControls then returns at once, and the stored
// values wait for Create to show them.
void OControlGroupSubFrame::SetLimits(const SubFramePair& size, const SubFramePair& position,
                                      const SubFramePair& maximum, const SubFramePair& unit, bool enabled)
{
    m_rows[RowW].value = size.first;
    m_rows[RowH].value = size.second;
    m_rows[RowX].value = position.first;
    m_rows[RowY].value = position.second;
    m_maxWidth = maximum.first;
    m_maxHeight = maximum.second;
    m_horizontalUnit = unit.first;
    m_verticalUnit = unit.second;
    m_enabled = enabled;
    UpdateControls();
    m_changed = false;
}

void OControlGroupSubFrame::UpdateControls()
{
    if (!m_centerBox)
        return;
    for (int row = RowW; row <= RowH; ++row)
    {
        const uint32_t unit = UnitOf(row);
        // Size scroll bars run from one step to maximum / unit, so a size can never be scrolled to
        // zero. W and H values are not snapped here, and the position shown is value / unit
        // rounded down.
        SetScrollRange(m_rows[row].scrollBar, 1, static_cast<int>(MaximumOf(row) / unit),
                       static_cast<int>(m_rows[row].value / unit));
        ShowValue(row);
    }
    // The box ends up checked only if both X and Y sit on their centre step. Example: with limit
    // 80 and unit 8, an X of 320 gives step 40 = 80 / 2 and counts as centred, while an X of 328
    // gives step 41 and does not.
    bool centered = true;
    for (int row = RowX; row <= RowY; ++row)
    {
        const uint32_t unit = UnitOf(row);
        RowControls& r = m_rows[row];
        // Snaps a position down to a unit multiple before the limit and the centred test use it;
        // for example 325 with unit 8 becomes 320.
        r.value = r.value / unit * unit;
        const uint32_t limit = PositionLimit(row);
        SetScrollRange(r.scrollBar, 0, static_cast<int>(limit), static_cast<int>(r.value / unit));
        ShowValue(row);
        // (maximum - size) / (2 unit) is the centred step count.
        if (limit / 2 != r.value / unit)
            centered = false;
    }
    m_centered = centered;
    SendMessageA(m_centerBox, BM_SETCHECK, m_centered ? BST_CHECKED : BST_UNCHECKED, 0);
    for (int row = RowW; row <= RowH; ++row)
    {
        EnableControl(m_rows[row].scrollBar, m_enabled);
        EnableControl(m_rows[row].valueBox, m_enabled);
    }
    EnableControl(m_centerBox, m_enabled);
    EnablePositionRows();
}

bool OControlGroupSubFrame::Handle(const HWND& control, const WORD& code, const WORD& notification)
{
    if (!control)
        return false;
    if (control == m_centerBox)
    {
        // A BS_CHECKBOX does not toggle itself, so the check mark is set here from m_centered.
        if (notification == BN_CLICKED)
        {
            m_centered = !m_centered;
            SendMessageA(m_centerBox, BM_SETCHECK, m_centered ? BST_CHECKED : BST_UNCHECKED, 0);
            // Turning centring on moves each position to its centre step and flags a change only
            // for a row that actually moved. Turning it off leaves both values where they are and
            // only re-enables the rows.
            if (m_centered)
            {
                for (int row = RowX; row <= RowY; ++row)
                {
                    const uint32_t unit = UnitOf(row);
                    RowControls& r = m_rows[row];
                    const uint32_t centre = PositionLimit(row) / 2;
                    if (centre != r.value / unit)
                    {
                        r.value = unit * centre;
                        SetScrollPosition(r.scrollBar, static_cast<int>(centre));
                        ShowValue(row);
                        m_changed = true;
                    }
                }
            }
            EnablePositionRows();
        }
        // Every notification from the box counts as handled, whether it was a click or not.
        return true;
    }

    for (int row = 0; row < 4; ++row)
    {
        RowControls& r = m_rows[row];
        if (control != r.scrollBar)
            continue;
        int position = 0;
        bool ended = false;
        // When Scroll returns false, handling ends with nothing changed, but the row is still
        // reported as handled.
        if (!Scroll(r.scrollBar, code, position, ended))
            return true;
        // The flag follows Scroll's ended result. A value changed while tracking is shown, but it
        // counts as an edit only once Scroll reports the end.
        if (ended)
            m_changed = true;
        const uint32_t unit = UnitOf(row);
        // Negative positions and steps equal to the current one are ignored. Otherwise the new
        // value is the step times the unit.
        if (position >= 0 && r.value / unit != static_cast<uint32_t>(position))
        {
            r.value = static_cast<uint32_t>(position) * unit;
            ShowValue(row);
            if (row == RowW || row == RowH)
            {
                // The position row follows its size: re-centred, or pulled back inside the sensor.
                const int positionRow = row + 2;
                RowControls& p = m_rows[positionRow];
                const uint32_t limit = PositionLimit(positionRow);
                // The size row's unit also serves the position row, since W and X share the
                // horizontal unit and H and Y the vertical one. Example: with maximum 1280 and
                // unit 8, raising the width from 640 to 1024 drops the limit to 32 steps. An X of
                // 320 (step 40) is then pulled back to 256, or set to 128 when centred.
                if (m_centered)
                    p.value = unit * (limit / 2);
                else if (p.value / unit > limit)
                    p.value = unit * limit;
                SCROLLINFO si;
                ZeroMemory(&si, sizeof(si));
                si.cbSize = sizeof(si);
                si.fMask = SIF_RANGE | SIF_POS;
                si.nMin = 0;
                si.nMax = static_cast<int>(limit);
                si.nPos = static_cast<int>(p.value / unit);
                // Range and position are set together, because the old range may no longer contain
                // the new position.
                SetScrollInfo(p.scrollBar, SB_CTL, &si, TRUE);
                ShowValue(positionRow);
                EnableControl(p.scrollBar, !m_centered);
                EnableControl(p.valueBox, !m_centered);
            }
        }
        return true;
    }
    // Controls outside this group are left for another handler.
    return false;
}
