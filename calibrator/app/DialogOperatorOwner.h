#pragma once
// What the operator of a run (DialogOperator) needs of the main dialog besides its window. The operator
// holds the dialog only as this and as a wxWindow: nothing else of the dialog is in its reach, so the
// run's answers cannot come to depend on the dialog's other members.
#include <string>

class IDialogOperatorOwner
{
public:
    virtual ~IDialogOperatorOwner() = default;
    // The hold of the run or load ends: the dialog is the operator's again, enabled, in front, with the
    // focus; refreshStatus renews its status from the store (the record reloaded while the camera is
    // online), else the status shows the record it showed before.
    virtual void GiveBack(bool refreshStatus) = 0;
    // Lists name when it was missing; with makeActive it also becomes the active controller.
    virtual void UseController(const std::wstring& name, bool makeActive) = 0;
    // A close of the program came while the run was under way.
    virtual bool IsCloseRequested() const = 0;
};
