#pragma once
// The calibrator's main dialog: camera and controller choice, status, "Execute" and "Show results".
// It is the camera window's command target: the window's closing starts the calibration run.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <wx/modalhook.h>

#include "calibrator/app/DialogOperatorOwner.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlgBase.h"
#include "calibrator/core/CapturePace.h"
#include "calibrator/run/CalibrationSettings.h"
#include "calibrator/run/RunServices.h"
#include "camera/CameraLibrary.h"
// windows.h, included once here for the whole file, renames FindWindow, GetMessage and others that wx
// classes use: winundef.h takes them back.
#include <windows.h>
#include <wx/msw/winundef.h>

class VeskPhaseCalibratorMainDlg : public VeskPhaseCalibratorMainDlgBase,
                                   public ICameraGUIMessageProcessor,
                                   public IDialogOperatorOwner
{
public:
    VeskPhaseCalibratorMainDlg();
    ~VeskPhaseCalibratorMainDlg() override;

    // Camera status first (reloads the store while online), then calibration status.
    void UpdateStatus();
    // The module handle is known, the camera manager is initialised and its current camera is compatible.
    static bool IsCameraReady();
    // Refills the controller choice from the store, keeping the selected name when it is still listed.
    void FillControllersChoice();
    // Lists name: a name the list lacks is added to it and the list saved, so that a calibration stored
    // under it (a file from another machine, a controller renamed since) can be chosen, shown and deleted;
    // with makeActive it also becomes the active controller, else the choice stays. Nothing happens for a
    // blank name.
    void UseController(const std::wstring& name, bool makeActive = true) override;

    // The calibration run (CalibrationRun), answered through the real dialogs.
    void OnCameraWindowClosed() override;
    // Marks the capture as requested and closes the camera window, which runs the calibration.
    void OnCaptureImage() override;
    void OnCaptureLastVideoFrame() override;
    bool OnAbout(HWND owner, int language) override;

    // Execute, a calibration run, the controllers editor, the info dialog or a box is under way.
    bool IsBusy() const { return m_busyDepth > 0; }
    // The dialog's commands act: nothing is under way and no camera window opened by Execute is open.
    // Every command handler asks this one state.
    bool AcceptsCommands() const { return !IsBusy() && !m_waitingForCamera; }
    // From Execute until it, the run of its camera window or its load gives the dialog back, nothing
    // enables it: not wx, not the system's boxes and file dialogs, which enable their owner as they close.
    bool Enable(bool enable = true) override;
    // The work holding the dialog ends (see HoldForWork).
    void GiveBack(bool refreshStatus) override;
    // A close arrived while busy; it is carried out once the work under way has stopped.
    bool IsCloseRequested() const override { return m_closeRequested; }
    // What the runs of this dialog write their archives with, measure free memory by and time their
    // captures with: the program's own unless a test or a bench hands stand-ins. The capture activity is
    // always the dialog's own.
    void SetRunServices(RunServices services) { m_runServices = std::move(services); }

    // The settings a run or a load starts with: those Execute took (and a loaded archive's), the
    // controller chosen.
    CalibrationSettings RunSettings() const;
    // Takes back what a run or a load returned as changed: the capturing time, and a loaded archive's
    // settings.
    void KeepRunSettings(const CalibrationSettings& settings);
    // The camera library could not be loaded at the start: the camera stays offline.
    bool CameraLibraryFailed() const { return m_cameraLibraryFailed; }

protected:
    WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) override;
    void OnClose(wxCloseEvent& event) override;
    void OnCameraChoice(wxCommandEvent& event) override;
    void OnControllerChoice(wxCommandEvent& event) override;
    void OnEditControllers(wxCommandEvent& event) override;
    void OnExecute(wxCommandEvent& event) override;
    void OnShowResults(wxCommandEvent& event) override;

private:
    // Marks Execute, a run or a dialog of the main dialog's own as under way. The work uses the camera
    // library, which a close shuts down, and a close under a child dialog's loop would end the main dialog
    // beneath it, so a close that comes meanwhile waits: the outermost scope carries it out from the event
    // loop.
    class BusyScope
    {
    public:
        explicit BusyScope(VeskPhaseCalibratorMainDlg& dialog);
        ~BusyScope();

    private:
        VeskPhaseCalibratorMainDlg& m_dialog;
    };

    // Holds the dialog for a run or a load, from "Capture" or the file's choice until the work gives it
    // back, whatever box, file dialog or dialog of its own it shows meanwhile: shut, the busy cursor on
    // and, for a calibration, the status "in progress". Given back at the latest when the scope ends.
    class WorkHold
    {
    public:
        WorkHold(VeskPhaseCalibratorMainDlg& dialog, bool calibrating);
        ~WorkHold();

    private:
        VeskPhaseCalibratorMainDlg& m_dialog;
    };

    // A dialog of the program that closes over the shut dialog hands the activation to another window
    // that can take it: another program's (the shut dialog cannot). It is taken back for the dialog, as
    // a closing box gives it to its disabled owner, so that what the work shows next is in front.
    class ActivationKeeper : public wxModalDialogHook
    {
    public:
        explicit ActivationKeeper(VeskPhaseCalibratorMainDlg& dialog) : m_dialog(dialog) { Register(); }
        ~ActivationKeeper() override { Unregister(); }

    protected:
        int Enter(wxDialog*) override { return wxID_NONE; }
        void Exit(wxDialog*) override;

    private:
        VeskPhaseCalibratorMainDlg& m_dialog;
    };

    // The activation back with the shut dialog when a window of the program that had it went away and
    // another program's window took it (see ActivationKeeper).
    void TakeBackActivation();
    // Shuts the dialog from Execute until Execute, its camera window's run or its load gives it back
    // (Reactivate, GiveBack): the file dialogs and boxes in between cannot enable it.
    void Shut();
    // A click on the shut dialog: its open box or dialog comes to the front, as the system does for an
    // owner that a box disabled (where it does not, as under Wine).
    void BringOwnedWindowForward();

    void UpdateCameraStatus();
    void UpdateCalibrationStatus();
    // From "Capture" until the run ends the record on show may be replaced: the status says so, painted
    // at once (the capture holds the GUI thread).
    void ShowCalibrationInProgress();
    // Enables the dialog again and brings it to the front after Execute or a run.
    void Reactivate();
    void LoadFromFile();
    void StartCameraRoad(class DelayTimeSetupDlg& setup);
    void ShowMessage(const wxString& text, const wxString& caption, long style);

    // Written by Execute and "Capture", and by what a run or a load returned (KeepRunSettings); the
    // controller is the choice's.
    CalibrationSettings m_runSettings;
    bool m_cameraLibraryFailed;
    std::vector<std::string> m_cameraNames;
    int m_busyDepth;
    bool m_closeRequested;
    // "Execute" opened the camera window, whose close runs the calibration with the settings entered:
    // the dialog stays shut until then, so that nothing can change them or start a second Execute.
    bool m_waitingForCamera;
    // A run or a load holds the dialog (WorkHold).
    bool m_held;
    // Execute, its camera wait, its run or its load keeps the dialog shut (Shut).
    bool m_shut;
    ActivationKeeper m_activationKeeper;
    RunServices m_runServices;
    // The captures of the runs' camera, which the runs' archive writing steps back for.
    OCaptureActivity m_captureActivity;
};
