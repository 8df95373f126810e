#pragma once
// A control group: a few Win32 child controls of the feature window that edit one camera setting.
// Groups only record the operator's changes; the camera manager writes them to the camera.
#include <windows.h>
#include <utility>

class IAPIWindow;

class OControlGroupBase
{
public:
    // What the group edits, and so how the camera manager applies it.
    enum Kind
    {
        KindFeatureValues = 0,
        KindPresetList = 1,
        KindVideoModeList = 2,
        KindSubFrame = 3
    };

    OControlGroupBase();
    virtual ~OControlGroupBase();

    // Builds the controls at (x, y) of the parent's client area; returns (width, height).
    virtual std::pair<int, int> Create(IAPIWindow* parent, const int& x, const int& y) = 0;
    // True when the control belongs to the group and the group handled its event.
    virtual bool Handle(const HWND& control, const WORD& code, const WORD& notification) = 0;
    // A change made by the operator waits to be written to the camera.
    virtual bool IsChanged() = 0;

    void SetKind(const int& kind) { m_kind = kind; }
    int GetKind() const { return m_kind; }
    int GetRefCount() const { return m_refCount; }

protected:
    // Child control of the parent with the parent's font; id -1 for labels and group boxes.
    static HWND CreateControl(IAPIWindow* parent, DWORD exStyle, const char* className, const char* text,
                              DWORD style, int x, int y, int width, int height, int id);
    static HWND CreateGroupBox(IAPIWindow* parent, const char* text, int x, int y, int height);
    static HWND CreateRowLabel(IAPIWindow* parent, const char* text, int x, int y);
    static HWND CreateValueBox(IAPIWindow* parent, int x, int y, int id);
    static HWND CreateScrollBar(IAPIWindow* parent, int x, int y, int width, int id);
    static void SetScrollRange(HWND bar, int minimum, int maximum, int position);
    static void SetScrollPosition(HWND bar, int position);
    static void SetText(HWND control, const char* text);
    static void EnableControl(HWND control, bool enable);

    // Moves a group's scroll bar by a scroll code. False when the bar cannot be read; else
    // position is the bar's position after the move and ended tells SB_ENDSCROLL.
    static bool Scroll(HWND bar, WORD code, int& position, bool& ended);

private:
    friend class OControlGroupRef;
    int m_kind;
    int m_refCount;

    OControlGroupBase(const OControlGroupBase&) = delete;
    OControlGroupBase& operator=(const OControlGroupBase&) = delete;
};

// Counted reference to a group; the last release deletes the group.
class OControlGroupRef
{
public:
    OControlGroupRef() : m_group(nullptr) {}
    explicit OControlGroupRef(OControlGroupBase* group);
    OControlGroupRef(const OControlGroupRef& other);
    OControlGroupRef& operator=(const OControlGroupRef& other);
    ~OControlGroupRef() { Release(); }

    void Release();
    OControlGroupBase* Get() const { return m_group; }
    OControlGroupBase* operator->() const { return m_group; }
    explicit operator bool() const { return m_group != nullptr; }

private:
    OControlGroupBase* m_group;
};
