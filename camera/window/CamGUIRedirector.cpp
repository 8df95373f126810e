#include "camera/window/CamGUIRedirector.h"

#include <cstdlib>

#include "camera/window/PictureWnd.h"
#include "camera/window/Translator.h"
#include "camera/device/CameraSettingsKey.h"

namespace
{
OCamGUIRedirector* g_camGUIRedirector = nullptr;

bool g_exitHandlerRegistered = false;

// Deletes a redirector that is still alive when the process ends.
void DestroyRedirectorAtExit()
{
    OCamGUIRedirector::DestroyInstance();
}

// The manager keeps its language setting in the translator.
class OTranslatorLanguage final : public ICameraLanguage
{
public:
    void SetLanguage(int language) override { OTranslator::GetInstance().SetLanguage(language); }
    void SetSavedLanguage(int language) override { OTranslator::GetInstance().SetSavedLanguage(language); }
    int GetSavedLanguage() const override { return OTranslator::GetInstance().GetSavedLanguage(); }
};

OTranslatorLanguage g_translatorLanguage;

const char* const kAboutText =
    "Camera Quillon camera library\n"
    "Copyright (c) 2009-2026 ZORBEL-LAB. All rights reserved.";
}

OCamGUIRedirector* OCamGUIRedirector::GetInstance()
{
    if (!g_camGUIRedirector)
    {
        // The manager reads the stored language while it is built.
        SetCameraLanguage(&g_translatorLanguage);
        g_camGUIRedirector = new OCamGUIRedirector;
        SetCameraManagerHost(g_camGUIRedirector);
        // Registered once the first redirector stands: every static object that its
        // shut-down uses (window list, translator, class name) is built by then and
        // is therefore destroyed only after the handler has run.
        if (!g_exitHandlerRegistered)
        {
            g_exitHandlerRegistered = true;
            std::atexit(DestroyRedirectorAtExit);
        }
    }
    return g_camGUIRedirector;
}

OCamGUIRedirector* OCamGUIRedirector::GetExistingInstance()
{
    return g_camGUIRedirector;
}

void OCamGUIRedirector::DestroyInstance()
{
    OCamGUIRedirector* redirector = g_camGUIRedirector;
    if (!redirector)
        return;
    delete redirector;
    g_camGUIRedirector = nullptr;
    SetCameraManagerHost(nullptr);
}

OCamGUIRedirector::OCamGUIRedirector() : m_target(nullptr), m_guiThreadId(GetCurrentThreadId())
{
    m_mainWindow.GetControlsWnd().SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    OPictureWnd& picture = m_mainWindow.GetPictureWnd();
    {
        OCameraSettingsKey key;
        DWORD value = 0;
        if (key.Read("FitImageToWindow", value))
            picture.SetFitToWindow(value != 0);
        value = 0;
        if (key.Read("ShowCentralCross", value))
            picture.SetShowCross(value != 0);
    }
    InitializeCriticalSection(&g_pictureLock);
    m_mainWindow.ResetToolbar();
}

OCamGUIRedirector::~OCamGUIRedirector()
{
    // No frame may be drawn once the picture window and its lock are gone, and the
    // windows go before the manager ends the capture thread. The members then go in
    // reverse order: picture, feature window, controls strip, main window, manager.
    m_cameraManager.StopDrawing();
}

void OCamGUIRedirector::OnCameraWindowClosed()
{
    if (m_target)
        m_target->OnCameraWindowClosed();
}

void OCamGUIRedirector::OnCaptureImage()
{
    if (m_target)
        m_target->OnCaptureImage();
}

void OCamGUIRedirector::OnCaptureLastVideoFrame()
{
    if (m_target)
        m_target->OnCaptureLastVideoFrame();
}

bool OCamGUIRedirector::OnAbout(HWND owner, int)
{
    if (!m_target)
        return true;
    const int language = OTranslator::GetInstance().GetLanguage();
    if (!m_target->OnAbout(owner, language))
    {
        // "О программе" in code page 1251.
        const char* caption = language == 0 ? "About" : "\xCE \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE5";
        MessageBoxA(owner, kAboutText, caption, MB_OK | MB_ICONINFORMATION);
    }
    return true;
}
