#pragma once
// Settings of a calibration run before it starts. While it shows the camera window through
// "Show camera..." it is the camera window's command target and gives the place back afterwards.
#include "calibrator/app/DelayTimeSetupDlgBase.h"
#include "camera/CameraLibrary.h"
// windows.h, included once here for the whole file, renames FindWindow, GetMessage and others that wx
// classes use: winundef.h takes them back.
#include <windows.h>
#include <wx/msw/winundef.h>

class DelayTimeSetupDlg : public DelayTimeSetupDlgBase, public ICameraGUIMessageProcessor
{
public:
    // noCamera: the settings are disabled and only loading a file is possible.
    DelayTimeSetupDlg(wxWindow* parent, bool noCamera);
    // Stores "additional_frames", whichever way the dialog ended.
    ~DelayTimeSetupDlg() override;

    void OnCameraWindowClosed() override;
    // Hides the camera window like closing it: nothing is captured from here.
    void OnCaptureImage() override;
    void OnCaptureLastVideoFrame() override;
    bool OnAbout(HWND owner, int language) override;

    bool m_cameraShown;
    ICameraGUIMessageProcessor* m_previousProcessor;

protected:
    void OnDelayStepDown(wxSpinEvent& event) override;
    void OnDelayStepUp(wxSpinEvent& event) override;
    void OnShowCamera(wxCommandEvent& event) override;
    void OnSaveLogChecked(wxCommandEvent& event) override;
    void OnChooseLogFile(wxCommandEvent& event) override;
    void OnLoadFromFileDoubleClick(wxMouseEvent& event) override;
    void OnLoadFromFileClick(wxMouseEvent& event) override;
    void OnLoadFromFileChecked(wxCommandEvent& event) override;

private:
    void ReturnFromCamera();
    // The settings are usable exactly when no file is to be loaded.
    void FollowLoadFromFile();
    void EnableSettings(bool enable);
};
