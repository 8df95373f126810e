// The frame lock's hand-over between the GUI thread and the capture thread. Nothing is timed: the waiting
// thread is held at the lock's own wait points while the holder acts, and a waiter that nobody wakes is
// caught by a guard far longer than any wake-up takes.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <thread>

#include "camera/device/FrameLock.h"
#include "tests/camera/device/CameraTestSupport.h"
#include "tests/support/SeamGuard.h"
#include "camera/device/DisplayConversion.h"

namespace
{
// Far longer than any wake-up; reached only by a waiter that nobody wakes.
const DWORD kHangGuardMs = 10000;

class OEvent
{
public:
    OEvent() : m_handle(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~OEvent() { CloseHandle(m_handle); }
    OEvent(const OEvent&) = delete;
    OEvent& operator=(const OEvent&) = delete;
    void Set() { SetEvent(m_handle); }
    void Reset() { ResetEvent(m_handle); }
    bool Wait(DWORD ms = kHangGuardMs) { return WaitForSingleObject(m_handle, ms) == WAIT_OBJECT_0; }

private:
    HANDLE m_handle;
};

enum WaitPoint
{
    kTryFailed,   // the waiter's first try failed, it does not count as waiting yet
    kSleep        // the waiter counts as waiting and is about to sleep
};

// Holds the waiting thread the first time it reaches the point, until the test resumes it.
class OHoldAt final : public IFrameLockWaitObserver
{
public:
    explicit OHoldAt(WaitPoint point) : m_point(point) {}
    void OnTryFailed() override { Hold(kTryFailed); }
    void OnSleep() override { Hold(kSleep); }

    OEvent reached, resume;

private:
    void Hold(WaitPoint point)
    {
        if (point != m_point || m_held.exchange(true))
            return;
        reached.Set();
        resume.Wait(INFINITE);
    }

    const WaitPoint m_point;
    std::atomic<bool> m_held{false};
};

// A lock, a thread that waits in Enter for it and the observer that holds that thread. A waiter that never
// gets the lock is left behind with everything it uses (the test has failed by then).
struct OWaiterScene
{
    explicit OWaiterScene(WaitPoint point) : hold(point) { lock.SetWaitObserver(&hold); }

    void StartWaiter()
    {
        waiter = std::thread([this] {
            lock.Enter();
            entered.Set();
            lock.Leave();
        });
    }

    // True when the waiter got the lock; otherwise the scene must be left behind (Abandon).
    bool WaiterGotTheLock()
    {
        if (!entered.Wait())
            return false;
        waiter.join();
        return true;
    }

    // For a failed test: the waiter may still use the scene, which is never freed.
    void Abandon() { waiter.detach(); }

    OFrameLock lock;
    OHoldAt hold;
    OEvent entered;
    std::thread waiter;
};
} // namespace

// The holder releases the lock at either wait point of a waiter: just before it counts itself as waiting
// (its next try must find the lock free) or while it sleeps (the Leave must wake it).
TEST(FrameLockTest, LeaveAtEitherWaitPointLetsTheWaiterIn)
{
    for (WaitPoint point : {kTryFailed, kSleep})
    {
        std::unique_ptr<OWaiterScene> scene(new OWaiterScene(point));
        scene->lock.Enter();
        scene->StartWaiter();
        if (!scene->hold.reached.Wait())
        {
            ADD_FAILURE() << "the waiter did not come to wait point " << point;
            scene.release()->Abandon();
            continue;
        }
        scene->lock.Leave();
        scene->hold.resume.Set();
        if (!scene->WaiterGotTheLock())
        {
            ADD_FAILURE() << "the waiter was never woken, wait point " << point;
            scene.release()->Abandon();
        }
    }
}

// While the GUI thread waits, the capture thread's next pass gives way, however often frames come; once
// the waiter has been served, passes take the lock again.
TEST(FrameLockTest, PassGivesWayToAWaitingThread)
{
    std::unique_ptr<OWaiterScene> scene(new OWaiterScene(kSleep));
    OFrameLock& lock = scene->lock;
    lock.Enter();
    scene->StartWaiter();
    if (!scene->hold.reached.Wait())
    {
        ADD_FAILURE() << "the waiter did not come to wait";
        scene.release()->Abandon();
        return;
    }
    // The holder is this thread: a lock that let the pass in would re-enter at once.
    for (int pass = 0; pass < 3; ++pass)
        if (lock.EnterUnlessAwaited())
        {
            ADD_FAILURE() << "a pass took the lock while a thread waits for it";
            lock.Leave();
        }
    lock.Leave();
    scene->hold.resume.Set();
    if (!scene->WaiterGotTheLock())
    {
        ADD_FAILURE() << "the waiter was never woken";
        scene.release()->Abandon();
        return;
    }
    EXPECT_TRUE(lock.EnterUnlessAwaited());
    lock.Leave();
}

// A pass that found nobody waiting and then had to wait for the lock itself gives way to a thread that
// began to wait in the meantime: taking the lock then would keep that thread waiting behind the pass.
TEST(FrameLockTest, PassGivesWayToAThreadThatBeganToWaitWhileItEntered)
{
    std::unique_ptr<OWaiterScene> scene(new OWaiterScene(kSleep));
    OFrameLock& lock = scene->lock;
    lock.Enter();
    // The pass answers sent messages only while it waits to enter, after its first look for a waiter: a
    // message to its window that comes back answered shows it there.
    struct Pass
    {
        HWND window = nullptr;
        OEvent windowMade;
        std::atomic<bool> tookTheLock{false};
        OEvent done;
    };
    Pass* pass = new Pass;   // left behind with its thread when the pass never returns
    std::thread passThread([&lock, pass] {
        pass->window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        pass->windowMade.Set();
        pass->tookTheLock = lock.EnterUnlessAwaited();
        if (pass->tookTheLock)
            lock.Leave();
        DestroyWindow(pass->window);
        pass->done.Set();
    });
    DWORD_PTR answer = 0;
    EXPECT_TRUE(pass->windowMade.Wait() && pass->window &&
                SendMessageTimeoutA(pass->window, WM_NULL, 0, 0, SMTO_NORMAL, kHangGuardMs, &answer) != 0)
        << "the pass did not wait for the lock";
    scene->StartWaiter();
    const bool waiterWaits = scene->hold.reached.Wait();
    EXPECT_TRUE(waiterWaits) << "the waiter did not come to wait";
    // The waiter is held where it counts as waiting: the pass gets the section first and must give it back.
    lock.Leave();
    if (!pass->done.Wait())
    {
        ADD_FAILURE() << "the pass never returned";
        passThread.detach();
        scene.release()->Abandon();
        return;
    }
    passThread.join();
    EXPECT_FALSE(pass->tookTheLock) << "the pass took the lock while a thread waited for it";
    delete pass;
    scene->hold.resume.Set();
    if (!scene->WaiterGotTheLock())
    {
        ADD_FAILURE() << "the waiter was never woken";
        scene.release()->Abandon();
    }
}

namespace
{
using FrameLockStreamTest = CameraTest;

// Seen on the GUI thread while it waits for the frame lock: tells the capture thread's held pass that
// the GUI now waits.
class OGuiWaits final : public IFrameLockWaitObserver
{
public:
    void OnTryFailed() override {}
    void OnSleep() override
    {
        waiting = true;
        registered.Set();
    }

    std::atomic<bool> waiting{false};
    OEvent registered;
};
} // namespace

// The real capture loop at 1000 frames/s: the GUI thread asks for the lock while a pass holds it. When that
// pass ends (with the next frame already announced), the GUI thread must get the lock before any further
// pass; the Leave that ends the pass must wake it.
TEST_F(FrameLockStreamTest, GuiThreadGetsTheLockBeforeTheNextPass)
{
    // Frames announced by the event alone: this thread pumps no messages while it waits.
    UseSimulator({{"CamSim.Count", "1"}, {"CamSim.FrameRate", "1000"}, {"CamSim.FrameNotify", "0"},
                  {"Camera0.Width", "64"}, {"Camera0.Height", "48"}});
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));

    OFrameLock& lock = OCameraManager::GetFrameLock();
    // Left behind, with the events it holds, when a GUI thread is never woken.
    OGuiWaits* gui = new OGuiWaits;
    OEvent* passHeld = new OEvent;
    std::atomic<bool> holdNextPass{false};
    std::atomic<int> passesWhileGuiWaits{0};
    Host().takeHook = [gui, passHeld, &holdNextPass, &passesWhileGuiWaits] {
        if (gui->waiting)
            ++passesWhileGuiWaits;
        if (holdNextPass.exchange(false))
        {
            passHeld->Set();
            gui->registered.Wait();
            SetEvent(g_frameReadyEvent);   // the next frame is there when this pass ends
        }
    };
    lock.SetWaitObserver(gui);
    manager.StartStream();
    ASSERT_TRUE(manager.m_streaming);

    const int rounds = 50;
    int round = 0;
    bool woken = true;
    for (; round < rounds && woken; ++round)
    {
        passHeld->Reset();
        gui->registered.Reset();
        holdNextPass = true;
        if (!passHeld->Wait())
            break;
        // The GUI side waits on a thread of its own, so that one never woken fails the test instead of
        // hanging it.
        OEvent* entered = new OEvent;
        std::thread guiThread([&lock, gui, entered] {
            lock.Enter();
            gui->waiting = false;
            entered->Set();
            lock.Leave();
        });
        woken = entered->Wait();
        if (woken)
        {
            guiThread.join();
            delete entered;
        }
        else
            guiThread.detach();
    }
    {
        OFrameLockGuard guard(lock);
        lock.SetWaitObserver(nullptr);
        Host().takeHook = nullptr;
    }
    manager.StopStream();
    ASSERT_TRUE(woken) << "the GUI thread was never woken, round " << round;
    EXPECT_EQ(round, rounds) << "no pass came";
    EXPECT_EQ(passesWhileGuiWaits.load(), 0);
    delete gui;
    delete passHeld;
}

// Each frame is drawn from the picture's own copy after the pass has left the frame lock: another thread
// takes the lock while the capture thread draws, so the GUI thread never waits for a drawing.
TEST_F(FrameLockStreamTest, FramesAreDrawnWithoutTheFrameLock)
{
    UseSimulator({{"CamSim.Count", "1"}, {"CamSim.FrameRate", "1000"}, {"CamSim.FrameNotify", "0"},
                  {"Camera0.Width", "64"}, {"Camera0.Height", "48"}});
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));

    const int wanted = 3;
    struct Checks
    {
        std::atomic<int> drawn{0};
        std::atomic<int> lockFree{0};
        OEvent done;
    };
    // Stays with the hook, which may still run on the capture thread after this test has stopped the stream.
    std::shared_ptr<Checks> checks = std::make_shared<Checks>();
    Host().drawHook = [checks, wanted] {
        if (checks->drawn >= wanted)
            return;
        // Left behind, with its event, when the lock does not come while this drawing runs.
        OEvent* entered = new OEvent;
        std::thread other([entered] {
            OFrameLockGuard guard(OCameraManager::GetFrameLock());
            entered->Set();
        });
        if (entered->Wait())
        {
            other.join();
            delete entered;
            ++checks->lockFree;
        }
        else
            other.detach();
        if (++checks->drawn == wanted)
            checks->done.Set();
    };
    manager.StartStream();
    ASSERT_TRUE(manager.m_streaming);
    EXPECT_TRUE(checks->done.Wait());
    manager.StopStream();
    EXPECT_EQ(checks->lockFree.load(), wanted) << "a frame was drawn with the frame lock held";
}

namespace
{
// What the converter below saw on the capture thread. It lives as long as the process: a pass may still
// convert after the test has stopped the stream.
struct OConversionChecks
{
    std::atomic<int> converted{0};
    std::atomic<int> lockFree{0};
    std::atomic<int> fromTheFrameBuffers{0};
    std::atomic<const uint8_t*> frames[2];
    std::atomic<uint32_t> frameSize{0};
    OEvent done;
};
OConversionChecks g_conversion;
const int kCheckedConversions = 3;

// Checks, for the first conversions, that another thread can take the frame lock meanwhile and that the
// samples are the thread's own copy, not the frame buffers that the GUI thread may replace; then converts.
void CheckedConversion(const int16_t* rows, uint32_t width, uint32_t height, int shift, uint8_t* image)
{
    if (g_conversion.converted < kCheckedConversions)
    {
        // Left behind, with its event, when the lock does not come while this conversion runs.
        OEvent* entered = new OEvent;
        std::thread other([entered] {
            OFrameLockGuard guard(OCameraManager::GetFrameLock());
            entered->Set();
        });
        if (entered->Wait())
        {
            other.join();
            delete entered;
            ++g_conversion.lockFree;
        }
        else
            other.detach();
        const uint8_t* samples = reinterpret_cast<const uint8_t*>(rows);
        for (const std::atomic<const uint8_t*>& frame : g_conversion.frames)
            if (samples >= frame.load() && samples < frame.load() + g_conversion.frameSize)
                ++g_conversion.fromTheFrameBuffers;
        if (++g_conversion.converted == kCheckedConversions)
            g_conversion.done.Set();
    }
    ConvertSamples(rows, width, height, shift, image);
}
} // namespace

// The capture thread holds the frame lock only while it copies a 16-bit frame's samples (and hands the image
// over): it converts its own copy while another thread takes the lock.
TEST_F(FrameLockStreamTest, FramesAreConvertedWithoutTheFrameLock)
{
    UseSimulator({{"CamSim.Count", "1"}, {"CamSim.FrameRate", "1000"}, {"CamSim.FrameNotify", "0"},
                  {"Camera0.Width", "64"}, {"Camera0.Height", "48"}});
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));
    manager.StartStream();
    ASSERT_TRUE(manager.m_streaming);
    ASSERT_TRUE(manager.m_frameBuffers.displayCopy) << "a Mono16 mode converts";
    g_conversion.frames[0] = manager.m_frameBuffers.frames[0];
    g_conversion.frames[1] = manager.m_frameBuffers.frames[1];
    g_conversion.frameSize = manager.m_frameBuffers.frameSize;
    g_conversion.converted = 0;
    g_conversion.lockFree = 0;
    g_conversion.fromTheFrameBuffers = 0;
    g_conversion.done.Reset();
    // The converter is taken anew for every frame: the running stream uses this one from its next frame on.
    const SeamGuard checked(SetSampleConverterForTests, &CheckedConversion, nullptr);
    EXPECT_TRUE(g_conversion.done.Wait());
    manager.StopStream();
    EXPECT_EQ(kCheckedConversions, g_conversion.lockFree.load()) << "a frame was converted with the frame lock held";
    EXPECT_EQ(0, g_conversion.fromTheFrameBuffers.load()) << "a frame was converted from the frame buffers";
}
