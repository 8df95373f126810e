// Runs the dialog tests with wxWidgets started on a test-only configuration key.
#include "tests/support/WxTestStart.h"

int main(int argc, char** argv)
{
    return RunWxTests(argc, argv, L"calibrator_dialog_tests", wxT("VeskDialogTests"));
}
