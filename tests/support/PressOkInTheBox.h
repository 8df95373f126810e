#pragma once
// Presses OK in a real message box, as the operator would, and never waits for one without end.
#include <vector>

#include <windows.h>

// While it lives, a timer of this thread looks for the message box that the thread shows (a visible
// "#32770" dialog that is no wxWidgets window, owned by owner when one is given: wxWidgets' own dialogs
// are "#32770" windows too) and presses its OK from inside the box's own loop, reading first where the
// box stands. A box that has not come and closed within a minute fails the test
// and every box of the thread is closed, so that a box missed, or pressed to no effect, cannot hold the
// program; so does any box shown after the pressed one closed, while this lives.
class PressOkInTheBox
{
public:
    explicit PressOkInTheBox(HWND owner = nullptr);
    ~PressOkInTheBox();
    PressOkInTheBox(const PressOkInTheBox&) = delete;
    PressOkInTheBox& operator=(const PressOkInTheBox&) = delete;

    bool Pressed() const { return m_box != nullptr; }
    // The screen rectangle of the box as it stood when pressed.
    const RECT& BoxRect() const { return m_boxRect; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void Look();

    const HWND m_owner;
    const DWORD m_start;
    UINT_PTR m_timer;
    HWND m_box = nullptr;
    RECT m_boxRect{};
    bool m_over = false;   // the box pressed and closed, or the wait given up
    std::vector<HWND> m_extra;
};
