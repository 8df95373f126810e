#pragma once
// Feature value groups: one value (or the three of White Balance) with scroll bars, value boxes
// and, when the camera allows both, a "Manual"/"Auto" pair of radio buttons.
#include "camera/window/APIWindow.h"
#include "camera/window/ControlGroupBase.h"
#include "camera/window/Translator.h"

#include <cstdio>
#include <string>

struct FeatureRange
{
    int min;
    int max;
};

class IControlGroupFewValues : public OControlGroupBase
{
public:
    virtual void Init(const int& featureId, const std::string& name, bool manualCapable, bool autoCapable,
                      const FeatureRange& range, const float& scale) = 0;
    virtual void SetValueInfo(const int& index, const int& valueId, const std::string& label) = 0;
    virtual void SetAuto(bool isAuto) = 0;
    virtual void ClearAutoChanged() = 0;
    virtual void SetValue(const int& index, const int& value) = 0;
    virtual void ClearValueChanged(const int& index) = 0;
    virtual const FeatureRange& GetRange() = 0;
    virtual void SetRange(const FeatureRange& range) = 0;
    virtual bool HasAutoManual() = 0;
    virtual bool IsAutoChanged() = 0;
    virtual bool IsValueChanged(const int& index) = 0;
    virtual bool IsAuto() = 0;
    virtual int GetValue(const int& index) = 0;
    virtual int GetCount() = 0;
    virtual int GetFeatureId() = 0;
    virtual int GetValueId(const int& index) = 0;

    // A read of the value failed before any succeeded: its box shows nothing and its controls stay off until
    // SetValue shows a value that the camera holds.
    virtual void SetValueUnknown(const int& index) = 0;
    // A read of the manual/auto state failed before any succeeded: neither radio button is checked and the
    // value controls stay off until SetAuto, or until the operator picks one (which is then written).
    virtual void SetAutoUnknown() = 0;
    // The value shown was read from the camera (SetValue), or set by the operator since.
    virtual bool IsValueKnown(const int& index) = 0;
    // The manual/auto state shown was read from the camera or picked by the operator; always for a group
    // without radio buttons.
    virtual bool IsAutoKnown() = 0;
};

// The text of a value box: integers at scale 1, else value x scale with two decimals.
std::string FormatFeatureValue(int value, float scale);

struct FeatureValueRecord
{
    HWND scrollBar = nullptr;
    int scrollBarId = 0;
    HWND valueBox = nullptr;
    int valueBoxId = 0;
    int value = 0;
    int valueId = 0;
    std::string label;
    bool changed = false;
    bool known = false;     // the value was read from the camera (SetValue)
    bool unknown = false;   // shown as unknown: empty box, controls off (SetValueUnknown)
};

template <int N>
class OControlGroupFewValues : public IControlGroupFewValues
{
public:
    OControlGroupFewValues()
        : m_featureId(0), m_range{0, 0}, m_scale(1.0f), m_hasAutoManual(false), m_auto(false), m_autoChanged(false),
          m_autoKnown(true), m_autoUnknown(false), m_manualRadio(nullptr), m_manualRadioId(0), m_autoRadio(nullptr),
          m_autoRadioId(0)
    {
    }

    std::pair<int, int> Create(IAPIWindow* parent, const int& x, const int& y) override
    {
        const int boxHeight = (N == 1 ? 40 : 80) + (m_hasAutoManual ? 20 : 0);
        int row = y + (m_hasAutoManual ? 37 : 15);
        if (m_hasAutoManual)
        {
            m_manualRadioId = parent->NewControlId();
            m_manualRadio = CreateControl(parent, 0, "BUTTON", OTranslator::GetInstance().Translate("Manual"),
                                          WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, x + 15,
                                          y + 15, 60, 20, m_manualRadioId);
            SendMessageA(m_manualRadio, BM_SETCHECK, BST_CHECKED, 0);
            m_autoRadioId = parent->NewControlId();
            m_autoRadio = CreateControl(parent, 0, "BUTTON", OTranslator::GetInstance().Translate("Auto"),
                                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, x + 100, y + 15, 60,
                                        20, m_autoRadioId);
        }
        for (FeatureValueRecord& v : m_values)
        {
            const bool labelled = !v.label.empty();
            if (labelled)
                CreateRowLabel(parent, v.label.c_str(), x, row);
            v.valueBoxId = parent->NewControlId();
            v.valueBox = CreateValueBox(parent, x, row, v.valueBoxId);
            v.scrollBarId = parent->NewControlId();
            v.scrollBar = CreateScrollBar(parent, x + (labelled ? 18 : 6), row, labelled ? 170 : 182, v.scrollBarId);
            SetScrollRange(v.scrollBar, m_range.min, m_range.max, 0);
            BringWindowToTop(v.scrollBar);
            row += 20;
        }
        EnableValueControls(!m_auto && !m_autoUnknown);
        CreateGroupBox(parent, m_name.c_str(), x, y, boxHeight);
        return std::make_pair(270, boxHeight + 3);
    }

    bool Handle(const HWND& control, const WORD& code, const WORD& notification) override
    {
        if (m_hasAutoManual && control && control == m_manualRadio)
        {
            // Picked while the camera's state is unknown, the choice is written even when it looks unchanged.
            if (notification == BN_CLICKED && (m_auto || m_autoUnknown))
                PickAuto(false);
            return true;
        }
        if (m_hasAutoManual && control && control == m_autoRadio)
        {
            if (notification == BN_CLICKED && (!m_auto || m_autoUnknown))
                PickAuto(true);
            return true;
        }
        for (FeatureValueRecord& v : m_values)
        {
            if (!control || control != v.scrollBar)
                continue;
            int position = 0;
            bool ended = false;
            if (!Scroll(v.scrollBar, code, position, ended))
                return true;
            if (ended)
                v.changed = true;
            if (position != v.value)
            {
                v.value = position;
                SetText(v.valueBox, FormatFeatureValue(v.value, m_scale).c_str());
            }
            return true;
        }
        return false;
    }

    bool IsChanged() override
    {
        if (m_autoChanged)
            return true;
        for (const FeatureValueRecord& v : m_values)
            if (v.changed)
                return true;
        return false;
    }

    void Init(const int& featureId, const std::string& name, bool manualCapable, bool autoCapable,
              const FeatureRange& range, const float& scale) override
    {
        m_featureId = featureId;
        m_name = name;
        m_range = range;
        m_scale = scale;
        m_hasAutoManual = manualCapable && autoCapable;
        m_auto = autoCapable;
        m_autoChanged = false;
        m_autoKnown = !m_hasAutoManual;
        m_autoUnknown = false;
        if (N == 1)
            SetValueInfo(0, featureId, "");
    }

    void SetValueInfo(const int& index, const int& valueId, const std::string& label) override
    {
        m_values[index].valueId = valueId;
        m_values[index].label = label;
        m_values[index].changed = false;
    }

    void SetAuto(bool isAuto) override
    {
        if (m_autoRadio)
            SendMessageA(m_autoRadio, BM_SETCHECK, isAuto ? BST_CHECKED : BST_UNCHECKED, 0);
        if (m_manualRadio)
            SendMessageA(m_manualRadio, BM_SETCHECK, isAuto ? BST_UNCHECKED : BST_CHECKED, 0);
        m_auto = isAuto;
        m_autoKnown = true;
        m_autoUnknown = false;
        EnableValueControls(!isAuto);
        m_autoChanged = false;
    }

    void ClearAutoChanged() override { m_autoChanged = false; }

    void SetValue(const int& index, const int& value) override
    {
        FeatureValueRecord& v = m_values[index];
        v.value = value;
        if (v.scrollBar)
            SetScrollPosition(v.scrollBar, value);
        SetText(v.valueBox, FormatFeatureValue(value, m_scale).c_str());
        v.changed = false;
        v.known = true;
        if (v.unknown)
        {
            v.unknown = false;
            EnableValueControls(!m_auto && !m_autoUnknown);
        }
    }

    void ClearValueChanged(const int& index) override { m_values[index].changed = false; }
    const FeatureRange& GetRange() override { return m_range; }

    void SetRange(const FeatureRange& range) override
    {
        m_range = range;
        for (FeatureValueRecord& v : m_values)
        {
            if (!v.scrollBar)
                continue;
            SCROLLINFO si;
            ZeroMemory(&si, sizeof(si));
            si.cbSize = sizeof(si);
            si.fMask = SIF_RANGE;
            si.nMin = range.min;
            si.nMax = range.max;
            SetScrollInfo(v.scrollBar, SB_CTL, &si, TRUE);
        }
    }

    bool HasAutoManual() override { return m_hasAutoManual; }
    bool IsAutoChanged() override { return m_autoChanged; }
    bool IsValueChanged(const int& index) override { return m_values[index].changed; }
    bool IsAuto() override { return m_auto; }
    int GetValue(const int& index) override { return m_values[index].value; }
    int GetCount() override { return N; }
    int GetFeatureId() override { return m_featureId; }
    int GetValueId(const int& index) override { return m_values[index].valueId; }

    void SetValueUnknown(const int& index) override
    {
        FeatureValueRecord& v = m_values[index];
        v.known = false;
        v.unknown = true;
        v.changed = false;
        SetText(v.valueBox, "");
        EnableControl(v.scrollBar, false);
        EnableControl(v.valueBox, false);
    }

    void SetAutoUnknown() override
    {
        if (!m_hasAutoManual)
            return;
        if (m_autoRadio)
            SendMessageA(m_autoRadio, BM_SETCHECK, BST_UNCHECKED, 0);
        if (m_manualRadio)
            SendMessageA(m_manualRadio, BM_SETCHECK, BST_UNCHECKED, 0);
        m_autoKnown = false;
        m_autoUnknown = true;
        m_autoChanged = false;
        EnableValueControls(false);
    }

    bool IsValueKnown(const int& index) override { return m_values[index].known; }
    bool IsAutoKnown() override { return m_autoKnown; }

    // Scroll bars and value boxes of every value: off while the camera controls the feature. A value shown as
    // unknown keeps its controls off.
    void EnableValueControls(bool enable)
    {
        for (FeatureValueRecord& v : m_values)
        {
            EnableControl(v.scrollBar, enable && !v.unknown);
            EnableControl(v.valueBox, enable && !v.unknown);
        }
    }

    // Read access for tests and diagnostics.
    const FeatureValueRecord& GetRecord(int index) const { return m_values[index]; }
    HWND GetManualRadio() const { return m_manualRadio; }
    HWND GetAutoRadio() const { return m_autoRadio; }
    const std::string& GetName() const { return m_name; }

private:
    // The operator's choice of the manual/auto state, to be written to the camera.
    void PickAuto(bool isAuto)
    {
        if (m_autoRadio)
            SendMessageA(m_autoRadio, BM_SETCHECK, isAuto ? BST_CHECKED : BST_UNCHECKED, 0);
        if (m_manualRadio)
            SendMessageA(m_manualRadio, BM_SETCHECK, isAuto ? BST_UNCHECKED : BST_CHECKED, 0);
        m_auto = isAuto;
        m_autoChanged = true;
        m_autoKnown = true;
        m_autoUnknown = false;
        EnableValueControls(!isAuto);
    }

    int m_featureId;
    std::string m_name;
    FeatureRange m_range;
    float m_scale;
    bool m_hasAutoManual;
    bool m_auto;
    bool m_autoChanged;
    bool m_autoKnown;     // the state shown was read from the camera or picked by the operator
    bool m_autoUnknown;   // shown as unknown: neither radio button checked (SetAutoUnknown)
    HWND m_manualRadio;
    int m_manualRadioId;
    HWND m_autoRadio;
    int m_autoRadioId;
    FeatureValueRecord m_values[N];
};
