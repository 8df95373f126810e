#pragma once
// A label with a drop-down list and optional "Load"/"Save" buttons: the camera's presets or its
// video modes.
#include "camera/window/ControlGroupBase.h"

#include <string>
#include <vector>

class OListGroup : public OControlGroupBase
{
public:
    OListGroup();

    std::pair<int, int> Create(IAPIWindow* parent, const int& x, const int& y) override;
    bool Handle(const HWND& control, const WORD& code, const WORD& notification) override;
    bool IsChanged() override;

    // Refills the list from the items; one entry or none leaves it disabled.
    void FillCombo();

    // Filled by the builder before Create; the selection and the flags are read and cleared by the
    // camera manager when it applies the group.
    std::string m_label;
    std::vector<std::string> m_items;
    HWND m_combo;
    int m_comboId;
    int m_selection;
    bool m_selectionChanged;
    bool m_hasButtons;
    HWND m_loadButton;
    int m_loadButtonId;
    HWND m_saveButton;
    int m_saveButtonId;
    bool m_loadClicked;
    bool m_saveClicked;
};
