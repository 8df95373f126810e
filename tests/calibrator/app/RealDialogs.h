#pragma once
// The system's own dialogs of this thread (message boxes, file dialogs), shown for real and answered from
// inside their loops as the operator would: a message box or a wx script would answer them unseen, and
// the real ones are what enable and disable their owner.
#include <string>

#include <windows.h>

// While it exists, answers the system dialogs of this thread as they open: a file dialog with path and
// its default button, a message box with OK. Each dialog is answered once.
class AnswerSystemDialogs
{
public:
    explicit AnswerSystemDialogs(const std::wstring& path = std::wstring());
    ~AnswerSystemDialogs();
    AnswerSystemDialogs(const AnswerSystemDialogs&) = delete;
    AnswerSystemDialogs& operator=(const AnswerSystemDialogs&) = delete;

    int Answered() const;
    // Runs inside the next system dialog's loop (once); the dialog is answered only after the input that
    // action gives has been handled there.
    void BeforeNextAnswer(void (*action)(HWND dialog, void* context), void* context);

private:
    UINT_PTR m_timer;
};
