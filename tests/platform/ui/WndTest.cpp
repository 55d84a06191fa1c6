/*
 * Tests how a CWnd bound to a Qt widget handles messages and timers. ProbeWindow's message map
 * sends kRecord and WM_TIMER to handlers that log each message with its wParam, the thread it ran
 * on and whether the worker's send had already returned. The QtMessages tests install Qt message
 * delivery once for the suite, then post and send from std::async workers. Meanwhile the GUI
 * thread pumps events through ProcessEventsUntil until the worker's future is ready, and the test
 * reads the log to check order, answers and threads. The timer tests use the same log to check
 * which timer ticked and when it stopped.
 */
#include "platform/ui/Wnd.h"
#include "platform/ui/QtMessageDelivery.h"
#include "tests/support/ProcessEvents.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace {

using testsupport::ProcessEventsUntil;

// A message id in the range above WM_USER, handled by OnRecord.
constexpr UINT kRecord = WM_USER + 1;

// A window as window classes are written: the widget base first, CWnd bound to it.
class ProbeWindow : public QWidget, public CWnd {
public:
    // One entry per handled message, appended in the order the handlers ran.
    struct Handled {
        UINT message;
        WPARAM wParam;
        QThread* thread;
        bool senderReturned; // whether the worker's send had returned by then
    };

    // The CWnd is bound to this same widget, so the widget is its window.
    ProbeWindow() : CWnd(this) {}

    // Lists this class's two handlers and names CWnd's map as the base of kMap.
    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnMessage<kRecord, &ProbeWindow::OnRecord>(),
            OnMessage<WM_TIMER, &ProbeWindow::OnTimer>(),
        };
        static constexpr MessageMap kMap{&CWnd::ThisMessageMap, kEntries};
        return &kMap;
    }

    std::vector<Handled> handled;
    // Atomic because a worker thread sets it while Record reads it on the GUI thread.
    std::atomic<bool> senderReturned{false};
    // The number of WM_TIMER ticks after which the timer kills itself; 0 lets it run.
    int killTimerAfter = 0;

    // The wParams of one message in handling order: the log {kRecord 1, WM_TIMER 7, kRecord 2}
    // gives {1, 2} for kRecord.
    std::vector<WPARAM> Parameters(UINT message) const {
        std::vector<WPARAM> parameters;
        for (const Handled& h : handled)
            if (h.message == message)
                parameters.push_back(h.wParam);
        return parameters;
    }

protected:
    // Hands dispatch the static map, so lookups find ProbeWindow's entries.
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    LRESULT Record(UINT message, WPARAM wParam) {
        handled.push_back({message, wParam, QThread::currentThread(), senderReturned.load()});
        return 0;
    }
    // Answers with lParam, so the sender's result proves this handler ran: SendMessage(kRecord, 1,
    // 55) answers 55.
    LRESULT OnRecord(WPARAM wParam, LPARAM lParam) {
        Record(kRecord, wParam);
        return lParam;
    }
    // The count covers ticks of every timer, this one included. With 7, 7, 7 already logged and
    // killTimerAfter 6, timer 8 kills itself on its third tick.
    LRESULT OnTimer(WPARAM id, LPARAM) {
        Record(WM_TIMER, id);
        if (killTimerAfter > 0 && std::ssize(Parameters(WM_TIMER)) == killTimerAfter)
            KillTimer(id);
        return 0;
    }
};

class QtMessages : public testing::Test {
protected:
    // Runs once before any test of the suite.
    static void SetUpTestSuite() { platform::InstallQtMessageDelivery(); }

    // Every handler in these tests is expected to run on this thread.
    QThread* const gui = QCoreApplication::instance()->thread();
};

TEST_F(QtMessages, AWorkersSendBlocksUntilTheGuiThreadHandledItAndReturnsTheAnswer) {
    ProbeWindow window;
    auto worker = std::async(std::launch::async, [&] {
        const LRESULT answer = window.SendMessage(kRecord, 1, 55);
        window.senderReturned = true;
        return answer;
    });
    // Pumps GUI events until the worker's send has returned; the send cannot finish without this
    // loop.
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(worker.get(), 55);
    ASSERT_EQ(window.handled.size(), 1u);
    EXPECT_EQ(window.handled[0].thread, gui);
    // The worker sets senderReturned only after its send returns, so false here shows the handler
    // ran while the sender was still blocked.
    EXPECT_FALSE(window.handled[0].senderReturned);
}

TEST_F(QtMessages, PostsFromAnyThreadArriveInOrderBeforeALaterSend) {
    ProbeWindow window;
    EXPECT_EQ(window.PostMessage(kRecord, 0), TRUE);
    EXPECT_TRUE(window.handled.empty()) << "a post from the GUI thread is queued, not handled at once";
    // The worker posts 1 to 99 and then sends 100. The expected 0 to 100 means the send was
    // handled after every earlier post, the GUI thread's post 0 included.
    auto worker = std::async(std::launch::async, [&] {
        for (WPARAM i = 1; i < 100; ++i)
            window.PostMessage(kRecord, i);
        return window.SendMessage(kRecord, 100, 7);
    });
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(worker.get(), 7);

    std::vector<WPARAM> expected;
    for (WPARAM i = 0; i <= 100; ++i)
        expected.push_back(i);
    EXPECT_EQ(window.Parameters(kRecord), expected);
    for (const ProbeWindow::Handled& h : window.handled)
        EXPECT_EQ(h.thread, gui);
}

TEST_F(QtMessages, APostToADestroyedWindowIsDroppedNotGivenToANewWindowAtItsAddress) {
    std::optional<ProbeWindow> slot;
    slot.emplace();
    const ProbeWindow* first = &*slot;
    slot->PostMessage(kRecord, 1);
    // Destroys the first window before its post is handled and builds a new one in the same
    // storage.
    slot.emplace();
    // The test means something only if the new window really reuses the address.
    ASSERT_EQ(&*slot, first) << "the fixture needs the new window at the old address";
    slot->PostMessage(kRecord, 2);

    // Waits for the new window's own post. The expected {2} shows post 1 was dropped rather than
    // delivered to it.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !slot->handled.empty(); }));
    EXPECT_EQ(slot->Parameters(kRecord), (std::vector<WPARAM>{2}));
}

// A thread other than the GUI thread runs no message loop.
TEST_F(QtMessages, ATargetOwnedByAnotherThreadAnswersZeroAndRefusesPosts) {
    class Answering : public CMessageTarget {
    public:
        LRESULT WindowProc(UINT, WPARAM, LPARAM) override { return 1; }
    };
    // The target is created on a worker thread that has finished by the time get() returns.
    std::unique_ptr<Answering> target =
        std::async(std::launch::async, [] { return std::make_unique<Answering>(); }).get();
    // WindowProc would answer 1, so 0 shows the send never reached it.
    EXPECT_EQ(target->SendMessage(kRecord), 0);
    EXPECT_EQ(target->PostMessage(kRecord), FALSE);
}

TEST(Wnd, TimersTickUntilKilledEvenFromTheirOwnHandler) {
    ProbeWindow window;
    window.killTimerAfter = 3;
    // SetTimer answers the id it was given; the interval is 1 ms.
    ASSERT_EQ(window.SetTimer(7, 1), 7u);
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.Parameters(WM_TIMER).size() == 3; }));
    // The handler already killed timer 7, so killing it again answers FALSE.
    EXPECT_EQ(window.KillTimer(7), FALSE) << "the handler killed it";

    // Another timer ticking three times is time enough for a stray tick of the killed one.
    window.killTimerAfter = 6;
    ASSERT_EQ(window.SetTimer(8, 1), 8u);
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.Parameters(WM_TIMER).size() == 6; }));
    // No 7 after the third entry means the killed timer never ticked again while timer 8 ran.
    EXPECT_EQ(window.Parameters(WM_TIMER), (std::vector<WPARAM>{7, 7, 7, 8, 8, 8}));
    for (const ProbeWindow::Handled& h : window.handled)
        EXPECT_EQ(h.thread, QCoreApplication::instance()->thread());
}

TEST(Wnd, HasAWindowOnlyWhileBoundToAWidgetThatExists) {
    // An unbound CWnd has no window and cannot set a timer, so SetTimer answers 0.
    EXPECT_FALSE(CWnd(nullptr).HasWindow());
    EXPECT_EQ(CWnd(nullptr).SetTimer(1, 1), 0u);

    auto* widget = new QWidget;
    CWnd control(widget);
    EXPECT_TRUE(control.HasWindow());
    EXPECT_EQ(control.SetTimer(1, 1), 1u);
    delete widget;
    // The binding notices the widget's deletion on its own; nothing tells the CWnd.
    EXPECT_FALSE(control.HasWindow());
    EXPECT_EQ(control.Widget(), nullptr);
    EXPECT_EQ(control.KillTimer(1), FALSE) << "the timer went with the widget";
    EXPECT_EQ(control.SetTimer(1, 1), 0u);
}

TEST(Wnd, AWindowDestroyedBeforeItsWidgetLeavesNoTimerTickingIntoIt) {
    ProbeWindow widget;
    {
        // A second CWnd bound to the same widget starts timer 1 and is destroyed while that timer
        // runs.
        CWnd control(&widget);
        control.SetTimer(1, 1);
    }
    widget.killTimerAfter = 3;
    widget.SetTimer(2, 1);
    ASSERT_TRUE(ProcessEventsUntil([&] { return widget.Parameters(WM_TIMER).size() == 3; }));
    // Only timer 2 reaches the widget's ProbeWindow handler; timer 1 leaves no tick behind.
    EXPECT_EQ(widget.Parameters(WM_TIMER), (std::vector<WPARAM>{2, 2, 2}));
}

} // namespace
