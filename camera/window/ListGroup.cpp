/*
 * Shows a labelled drop-down list built from m_items, optionally followed by Load and Save
 * buttons. Handle only records what the operator did: the chosen index and the button clicks
 * become flags. IsChanged reports those flags until something outside this class clears them.
 */
#include "camera/window/ListGroup.h"

#include "camera/window/APIWindow.h"
#include "camera/window/Translator.h"

OListGroup::OListGroup()
    : m_combo(nullptr), m_comboId(0), m_selection(-1), m_selectionChanged(false), m_hasButtons(false),
      m_loadButton(nullptr), m_loadButtonId(0), m_saveButton(nullptr), m_saveButtonId(0), m_loadClicked(false),
      m_saveClicked(false)
{
}

std::pair<int, int> OListGroup::Create(IAPIWindow* parent, const int& x, const int& y)
{
    // The label uses the parent's shared static id. The combo's left edge and width depend on
    // whether buttons follow. With buttons it starts at x + 39 and is 73 wide, leaving x + 115 and
    // x + 179 for Load and Save. Without them it starts at x + 65 and is 175 wide.
    CreateControl(parent, 0, "STATIC", m_label.c_str(), WS_CHILD | WS_VISIBLE, x, y + 4, 65, 14,
                  parent->GetStaticId());
    m_comboId = parent->NewControlId();
    m_combo = CreateControl(parent, 0, "COMBOBOX", "",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL,
                            x + (m_hasButtons ? 39 : 65), y, m_hasButtons ? 73 : 175, 150, m_comboId);
    if (m_hasButtons)
    {
        OTranslator& tr = OTranslator::GetInstance();
        m_loadButtonId = parent->NewControlId();
        m_loadButton = CreateControl(parent, 0, "BUTTON", tr.Translate("Load"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                     x + 115, y, 60, 20, m_loadButtonId);
        m_saveButtonId = parent->NewControlId();
        m_saveButton = CreateControl(parent, 0, "BUTTON", tr.Translate("Save"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                     x + 179, y, 60, 20, m_saveButtonId);
        // Save starts enabled only for a selection above index 0.
        EnableControl(m_saveButton, m_selection > 0);
    }
    FillCombo();
    return std::make_pair(270, 30);
}

void OListGroup::FillCombo()
{
    if (!m_combo)
        return;
    SendMessageA(m_combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : m_items)
        SendMessageA(m_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    EnableControl(m_combo, m_items.size() >= 2);
}

bool OListGroup::Handle(const HWND& control, const WORD& code, const WORD& notification)
{
    if (!control)
        return false;
    if (control == m_combo)
    {
        if (notification == CBN_SELCHANGE)
        {
            m_selectionChanged = true;
            LRESULT sel = SendMessageA(m_combo, CB_GETCURSEL, 0, 0);
            // CB_ERR, meaning no item is selected, is stored as -1, which also keeps Save
            // disabled.
            m_selection = sel == CB_ERR ? -1 : static_cast<int>(sel);
            // Choosing "Default" disarms Save; the camera manager arms it when it shows the current preset.
            EnableControl(m_saveButton, m_selection > 0);
        }
        // Any other notification from the combo box is still reported as handled.
        return true;
    }
    if (control == m_loadButton)
    {
        if (notification == BN_CLICKED)
            m_loadClicked = true;
        return true;
    }
    if (control == m_saveButton)
    {
        if (notification == BN_CLICKED)
            m_saveClicked = true;
        return true;
    }
    return false;
}

bool OListGroup::IsChanged()
{
    // True while any of the three flags is set. Nothing in this class clears them, so they
    // accumulate between reads.
    return m_selectionChanged || m_loadClicked || m_saveClicked;
}
