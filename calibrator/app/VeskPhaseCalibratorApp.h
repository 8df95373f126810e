#pragma once
// The calibrator's application object: registry configuration, interface language, and the main
// dialog run modally as the program's only event loop.
#include <wx/app.h>
#include <wx/intl.h>

class VeskPhaseCalibratorApp : public wxApp
{
public:
    VeskPhaseCalibratorApp();
    ~VeskPhaseCalibratorApp() override;

    // Runs the main dialog and answers false, so that the process ends when it closes.
    bool OnInit() override;

private:
    wxLocale m_locale;
};
