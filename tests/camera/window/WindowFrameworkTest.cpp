/*
 * Tests of the window base class. With no window, its calls do nothing. Control ids start again at
 * 1 for each window created. Destroying the object destroys the window even when the derived class
 * refuses WM_CLOSE. The shared window procedure also serves windows that no object made.
 * OCountingWindow counts WM_CLOSE through a caller's int and always refuses it.
 */
#include "camera/window/APIWindow.h"

#include "tests/camera/window/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Counts its close messages and can refuse them, as the camera main window handles WM_CLOSE itself.
class OCountingWindow : public OAPIWindowBase
{
public:
    explicit OCountingWindow(int* closes) : m_closes(closes) { SetInstance(GetModuleHandleA(nullptr)); }
    ~OCountingWindow() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CLOSE)
        {
            ++*m_closes;
            // Skipping DefWindowProc means WM_CLOSE never reaches DestroyWindow, so the window
            // survives Close.
            return 0; // refuses to close
        }
        return DefWindowProcA(m_hwnd, message, wParam, lParam);
    }
    bool CreateTopLevel()
    {
        CreateParams params;
        params.className = "CountingWindowTestClass";
        params.title = "Counting";
        params.style = WS_OVERLAPPEDWINDOW;
        params.show = true;
        // Create reports false when this object already has a window, as the second call below
        // shows.
        return Create(params);
    }

private:
    int* m_closes;
};

} // namespace

TEST(WindowFramework, WithoutAWindowNothingHappens)
{
    int closes = 0;
    OCountingWindow window(&closes);
    window.Close();
    window.Show(true);
    MSG msg = {};
    EXPECT_FALSE(window.IsDialogMessage(&msg));
    EXPECT_EQ(nullptr, window.GetHWND());
    EXPECT_EQ(0, closes);
}

TEST(WindowFramework, ControlIdsRestartWithEveryWindow)
{
    int closes = 0;
    OCountingWindow window(&closes);
    ASSERT_TRUE(window.CreateTopLevel());
    EXPECT_EQ(1, window.NewControlId());
    EXPECT_EQ(2, window.NewControlId());
    // Unlike NewControlId, GetStaticId does not count: it gives -1 each time.
    EXPECT_EQ(-1, window.GetStaticId());
    EXPECT_EQ(-1, window.GetStaticId());

    // A second Create while the window exists leaves it alone.
    HWND first = window.GetHWND();
    EXPECT_FALSE(window.CreateTopLevel());
    EXPECT_EQ(first, window.GetHWND());

    DestroyWindow(first);
    // The object drops its handle when the window is destroyed from outside, so a new Create is
    // allowed.
    EXPECT_EQ(nullptr, window.GetHWND());
    ASSERT_TRUE(window.CreateTopLevel());
    EXPECT_EQ(1, window.NewControlId());
    DestroyWindow(window.GetHWND());
}

TEST(WindowFramework, DestroyingTheObjectClosesWithoutDerivedCloseHandling)
{
    int closes = 0;
    HWND hwnd = nullptr;
    {
        OCountingWindow window(&closes);
        ASSERT_TRUE(window.CreateTopLevel());
        hwnd = window.GetHWND();
        window.Close(); // refused by the derived handling
        EXPECT_EQ(1, closes);
        EXPECT_TRUE(IsWindow(hwnd));
    }
    // The count stays 1, so the destructor removed the window without sending another WM_CLOSE
    // through WindowProc.
    EXPECT_EQ(1, closes);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(WindowFramework, MessagesOfUnboundWindowsGoToTheDefaultProcedure)
{
    // A window of a class that uses the shared procedure but was not made by an object.
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    // The class uses the shared procedure, but no object is bound to the window it makes.
    wc.lpfnWndProc = &OAPIWindowBase::StaticWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "UnboundWindowTestClass";
    ASSERT_TRUE(RegisterClassExA(&wc));
    HWND hwnd = CreateWindowExA(0, "UnboundWindowTestClass", "unbound", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, hwnd);
    EXPECT_EQ(TRUE, SetWindowTextA(hwnd, "still served"));
    EXPECT_EQ("still served", TextOf(hwnd));
    // DefWindowProc handles WM_CLOSE by destroying the window.
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    // The class can only be unregistered once its windows are gone, which the previous check
    // confirms.
    UnregisterClassA("UnboundWindowTestClass", wc.hInstance);
}
