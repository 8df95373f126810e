#pragma once
// Starts wxWidgets in a test or screenshot program: no application of its own, image handlers loaded
// and the configuration on a test-only registry key, never the application's own.
#include <functional>

#include <wx/string.h>

// Vendor part of every test-only configuration key.
extern const wchar_t* const kTestConfigVendor;

// Starts wxWidgets with an empty configuration HKCU\Software\<kTestConfigVendor>\<configApp>;
// false when wxWidgets does not start.
bool StartWx(const wchar_t* programName, const wxString& configApp);
// Clears the test configuration and shuts wxWidgets down.
void StopWx();

// A gtest program's main: starts wxWidgets, turns wx assertions into test failures (they would open a
// message box and stall the run), runs prepare and then the tests, and stops wxWidgets again.
int RunWxTests(int argc, char** argv, const wchar_t* programName, const wxString& configApp,
               const std::function<void()>& prepare = {});
