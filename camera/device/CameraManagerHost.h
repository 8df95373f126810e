#pragma once
// What the camera manager asks of the program around it. The device layer knows nothing of the
// camera windows or the translator: the window library implements these and registers them (the
// redirector as the host, the translator's language), a test program its own stand-ins. Without a
// registration the manager's calls into them do nothing.

class OCameraManager;

// A picture window that holds its own copy of one frame, taken by the capture thread under the frame
// lock; it stays busy (its own drawings and closing wait or drop) until the copy is drawn.
class ITakenPicture
{
public:
    // From the capture thread, without the frame lock.
    virtual void DrawTaken() = 0;

protected:
    ~ITakenPicture() = default;
};

// Owner of the process's camera manager and of the camera windows.
class ICameraManagerHost
{
public:
    // The manager whose hidden event window hears the camera DLL's messages.
    virtual OCameraManager* GetCameraManager() = 0;

    // Each does nothing while the camera main window does not exist.
    virtual void RefreshMenuState() = 0;
    virtual void RefreshCameraCombo() = 0;
    virtual void RecreateFeatureWindow() = 0;
    virtual void InvalidatePicture() = 0;
    virtual void RefreshScrollBars() = 0;
    // From the capture thread, with the frame lock held: copies the current frame into the picture
    // window and returns it for DrawTaken, or null (the frame is dropped) when the window is busy,
    // closed or out of memory. Only the copy runs under the lock, so the GUI thread waits for no drawing.
    virtual ITakenPicture* TakePicture() = 0;

protected:
    ~ICameraManagerHost() = default;
};

// The camera windows' language, which the manager loads from the registry at construction and
// stores at its shut-down: 0 English, 1 Russian.
class ICameraLanguage
{
public:
    virtual void SetLanguage(int language) = 0;
    virtual void SetSavedLanguage(int language) = 0;
    virtual int GetSavedLanguage() const = 0;

protected:
    ~ICameraLanguage() = default;
};

// Set on the GUI thread: the host for as long as it exists, the language before any manager is
// built. Null when none is registered. The capture thread reads the host.
void SetCameraManagerHost(ICameraManagerHost* host);
ICameraManagerHost* GetCameraManagerHost();
void SetCameraLanguage(ICameraLanguage* language);
ICameraLanguage* GetCameraLanguage();
