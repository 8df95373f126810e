#pragma once
// "Frame size and position": width, height, left and top of the camera's scan area, moving in
// steps of the current video mode's units, with a "Center" box that keeps the area centred.
#include "camera/window/ControlGroupBase.h"

#include <cstdint>

struct SubFramePair
{
    uint32_t first;
    uint32_t second;
};

class OControlGroupSubFrame : public OControlGroupBase
{
public:
    enum Row
    {
        RowW = 0,
        RowH = 1,
        RowX = 2,
        RowY = 3
    };

    struct RowControls
    {
        HWND valueBox = nullptr;
        int valueBoxId = 0;
        HWND scrollBar = nullptr;
        int scrollBarId = 0;
        uint32_t value = 0;
    };

    OControlGroupSubFrame();

    std::pair<int, int> Create(IAPIWindow* parent, const int& x, const int& y) override;
    bool Handle(const HWND& control, const WORD& code, const WORD& notification) override;
    bool IsChanged() override { return m_changed; }

    // Limits of the current video mode: size (W, H), position (X, Y), maxima and units.
    void SetLimits(const SubFramePair& size, const SubFramePair& position, const SubFramePair& maximum,
                   const SubFramePair& unit, bool enabled);
    void UpdateControls();

    // Read and cleared by the camera manager when it writes the scan area.
    bool m_enabled;
    RowControls m_rows[4];
    HWND m_centerBox;
    int m_centerBoxId;
    bool m_centered;
    uint32_t m_maxWidth;
    uint32_t m_horizontalUnit;
    uint32_t m_maxHeight;
    uint32_t m_verticalUnit;
    bool m_changed;

private:
    uint32_t UnitOf(int row) const;
    uint32_t MaximumOf(int row) const;
    // Scroll steps left for a position row: (maximum - size) / unit, 0 when the size fills it.
    uint32_t PositionLimit(int positionRow) const;
    void ShowValue(int row);
    void EnablePositionRows();
};
