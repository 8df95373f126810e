#pragma once
// Keys and clicks that the operator gives while the program works on its own (a capture, a spectrum, a
// phase series, an archive written or read) wait in the queue, and the system hands each to whatever
// window has the focus or lies under the pointer when it is read: a dialog the operator has not seen
// yet, or the main dialog once it is enabled again. Such input is taken off the queue and dropped; the
// busy cursor has told the operator that nothing is taken meanwhile.
#include <wx/modalhook.h>

// Drops the keyboard and mouse messages waiting for this thread. Paint, posted messages (a close from
// end task, the wx wake-ups) and sent messages stay.
void DropQueuedInput();

// While it exists, every modal dialog starts with no input waiting: for calls that work on their own
// before each dialog they show (the spectrum before the frequency selector, the carrier search before
// its refusal).
class DropInputBeforeDialogs : public wxModalDialogHook
{
public:
    DropInputBeforeDialogs() { Register(); }
    ~DropInputBeforeDialogs() override { Unregister(); }

protected:
    int Enter(wxDialog*) override;
    void Exit(wxDialog*) override {}
};
