/*
 * Exercises CMessageTarget dispatch through static message maps. Each map chains to its base
 * class's map, and WindowProc answers from the most-derived table that has an entry.
 * Registered-message entries read their number from a global when a message arrives. The file also
 * covers the numbering and thread agreement of RegisterWindowMessage, and the routing of
 * SendMessage and PostMessage. Each test installs either no delivery or a QueueMessageDelivery
 * before making targets. The queue holds calls from other threads, and the owner's posts, until
 * the test pumps them on the owner thread.
 */
#include "platform/core/MessageTarget.h"
#include "tests/support/QueueMessageDelivery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <latch>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Three generations of message maps. Each handler answers 100 * generation + its own number, so an answer
// shows which table handled the message.
class Grandparent : public CMessageTarget {
public:
    // The table is built once as a constexpr static. The link is to the base class's map function,
    // so lookup falls through to it when no entry here matches.
    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnMessage<WM_USER + 1, &Grandparent::OnFirst>(),
            OnMessage<WM_USER + 2, &Grandparent::OnSecond>(),
            OnMessage<WM_USER + 3, &Grandparent::OnThird>(),
        };
        // A message with no entry anywhere in this chain answers 0, as the first test checks with
        // WM_USER + 5 and message 0.
        static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
        return &kMap;
    }

protected:
    // Dispatch starts from the virtual map, so each subclass overrides this. Otherwise a call
    // through a base reference would begin at Grandparent's table and miss the subclass's entries.
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    LRESULT OnFirst(WPARAM wParam, LPARAM lParam) {
        // Folds both parameters into the answer: wParam 7 and lParam -3 give 101 + 7000 - 3 =
        // 7098, so a dropped or swapped parameter changes it.
        return 101 + static_cast<LRESULT>(wParam) * 1000 + lParam;
    }
    LRESULT OnSecond(WPARAM, LPARAM) { return 102; }
    LRESULT OnThird(WPARAM, LPARAM) { return 103; }
};

// Replaces the entry for WM_USER + 2 and adds one for WM_USER + 4; WM_USER + 1 and + 3 fall
// through to Grandparent.
class Parent : public Grandparent {
public:
    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnMessage<WM_USER + 2, &Parent::OnSecond>(),
            OnMessage<WM_USER + 4, &Parent::OnFourth>(),
        };
        static constexpr MessageMap kMap{&Grandparent::ThisMessageMap, kEntries};
        return &kMap;
    }

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    LRESULT OnSecond(WPARAM, LPARAM) { return 202; }
    LRESULT OnFourth(WPARAM, LPARAM) { return 204; }
};

// Replaces WM_USER + 3 and + 4 only, so + 2 still answers Parent's 202 and + 1 Grandparent's 101.
class Child : public Parent {
public:
    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnMessage<WM_USER + 3, &Child::OnThird>(),
            OnMessage<WM_USER + 4, &Child::OnFourth>(),
        };
        static constexpr MessageMap kMap{&Parent::ThisMessageMap, kEntries};
        return &kMap;
    }

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    LRESULT OnThird(WPARAM, LPARAM) { return 303; }
    LRESULT OnFourth(WPARAM, LPARAM) { return 304; }
};

TEST(MessageMap, TheNearestClassWithAnEntryAnswersAndAMessageWithoutOneAnswersZero) {
    struct Case {
        UINT message;
        LRESULT parentAnswer;
        LRESULT childAnswer;
    };
    // Reading a row: for WM_USER + 3, Parent has no entry and answers Grandparent's 103, while
    // Child's own entry gives 303.
    const Case cases[] = {
        {WM_USER + 1, 101, 101}, {WM_USER + 2, 202, 202}, {WM_USER + 3, 103, 303},
        {WM_USER + 4, 204, 304}, {WM_USER + 5, 0, 0},     {0, 0, 0},
    };
    Parent parent;
    Child child;
    // Calling through the base type shows the virtual GetMessageMap picks Child's table, not the
    // static type's.
    CMessageTarget& asBase = child;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(parent.WindowProc(c.message, 0, 0), c.parentAnswer);
        EXPECT_EQ(asBase.WindowProc(c.message, 0, 0), c.childAnswer);
    }
    EXPECT_EQ(child.WindowProc(WM_USER + 1, 7, -3), 101 + 7000 - 3) << "the parameters reach the handler";
}

// A registered number is known only once the program runs; the table holds where it will be.
UINT g_registeredPing = 0;

// The entry stores the address of g_registeredPing, not its value, so the table can stay constexpr
// while the number is assigned later.
class RegisteredReceiver : public CMessageTarget {
public:
    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnRegisteredMessage<&g_registeredPing, &RegisteredReceiver::OnPing>(),
        };
        static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
        return &kMap;
    }

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    LRESULT OnPing(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) + 1; }
};

TEST(MessageMap, ARegisteredEntryAnswersTheNumberRegisteredAfterTheTableWasBuilt) {
    RegisteredReceiver receiver;
    // The global still holds 0, and message 0 answers 0 rather than 42: an entry whose number is
    // not yet set matches nothing.
    EXPECT_EQ(receiver.WindowProc(0, 41, 0), 0) << "an entry not registered yet matches no message";

    // Registered after the table exists; the handler then answers wParam + 1, so 41 gives 42, and
    // the next number up is unmatched.
    g_registeredPing = RegisterWindowMessage("MessageMap.Ping");
    EXPECT_EQ(receiver.WindowProc(g_registeredPing, 41, 0), 42);
    EXPECT_EQ(receiver.WindowProc(g_registeredPing + 1, 41, 0), 0);
}

TEST(RegisterWindowMessage, NamesGetStableDistinctNumbersFrom0xC000) {
    const UINT first = RegisterWindowMessage("Register.First");
    const UINT second = RegisterWindowMessage("Register.Second");
    EXPECT_GE(first, 0xC000u);
    EXPECT_GE(second, 0xC000u);
    EXPECT_NE(first, second);
    // The name is assembled at run time, so the match is by the text of the name, not by the
    // pointer passed.
    EXPECT_EQ(RegisterWindowMessage(std::string("Register.") + "First"), first);
}

TEST(RegisterWindowMessage, ThreadsRegisteringTheSameNamesConcurrentlyAgree) {
    constexpr int kThreads = 8;
    std::vector<std::string> names;
    for (int i = 0; i < 64; ++i)
        names.push_back("Concurrent." + std::to_string(i));

    // All eight threads wait here and start together, so their registrations overlap as much as
    // possible.
    std::latch start(kThreads);
    std::vector<std::vector<UINT>> numbers(kThreads, std::vector<UINT>(names.size()));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            // Half the threads walk the names backwards so that first registrations come from both ends.
            for (std::size_t i = 0; i < names.size(); ++i) {
                // Odd-numbered threads go backwards: with 64 names, thread 1 starts with
                // "Concurrent.63" while thread 0 starts with "Concurrent.0".
                const std::size_t n = t % 2 ? names.size() - 1 - i : i;
                numbers[t][n] = RegisterWindowMessage(names[n]);
            }
        });
    for (std::thread& thread : threads)
        thread.join();

    // Every thread must have got the same number for each name as thread 0, whichever thread
    // registered it first.
    for (int t = 1; t < kThreads; ++t)
        EXPECT_EQ(numbers[t], numbers[0]) << "thread " << t;
    const std::set<UINT> distinct(numbers[0].begin(), numbers[0].end());
    // 64 names give 64 distinct numbers; the smallest being at least 0xC000 puts all of them
    // there.
    EXPECT_EQ(distinct.size(), names.size());
    EXPECT_GE(*distinct.begin(), 0xC000u);
}

constexpr UINT kRecord = WM_USER + 10;
constexpr UINT kCountDown = WM_USER + 11;

// Remembers every message it handles and the thread it handled it on.
class Recorder : public CMessageTarget {
public:
    // One handled message: its wParam, and the thread OnRecord ran on.
    struct Handled {
        WPARAM wParam;
        std::thread::id thread;
    };

    static const MessageMap* ThisMessageMap() {
        static constexpr MessageMapEntry kEntries[] = {
            OnMessage<kRecord, &Recorder::OnRecord>(),
            OnMessage<kCountDown, &Recorder::OnCountDown>(),
        };
        static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
        return &kMap;
    }

    // Appended by OnRecord on whatever thread runs it. The cross-thread tests read it only after
    // pumping, from the thread that pumped.
    std::vector<Handled> handled;

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    LRESULT OnRecord(WPARAM wParam, LPARAM lParam) {
        handled.push_back({wParam, std::this_thread::get_id()});
        // The answer is the lParam the sender chose, so a sender can tell its own call was
        // handled: 77 in gives 77 back.
        return lParam;
    }
    // Sends itself the next smaller number: the answer counts the nested sends.
    LRESULT OnCountDown(WPARAM wParam, LPARAM) {
        // From 6 the handler nests six sends down to 0 and answers 6. This works only if a send on
        // the owner thread is a direct reentrant call.
        return wParam == 0 ? 0 : 1 + SendMessage(kCountDown, wParam - 1);
    }
};

// Reduces the record to the wParams in handling order, for comparing sequences.
std::vector<WPARAM> HandledParameters(const Recorder& recorder) {
    std::vector<WPARAM> parameters;
    for (const Recorder::Handled& h : recorder.handled)
        parameters.push_back(h.wParam);
    return parameters;
}

TEST(SendMessage, OnTheOwnerThreadIsADirectReentrantCallThatNeedsNoDelivery) {
    // No delivery installed, so the owner-thread sends below must not depend on one.
    InstallMessageDelivery(nullptr);
    Recorder recorder;
    EXPECT_EQ(recorder.SendMessage(kRecord, 5, 77), 77);
    ASSERT_EQ(recorder.handled.size(), 1u);
    EXPECT_EQ(recorder.handled[0].thread, std::this_thread::get_id());
    EXPECT_EQ(recorder.SendMessage(kCountDown, 6), 6);
}

TEST(SendMessage, WithoutADeliveryAnotherThreadGetsZeroAndAPostIsRefused) {
    InstallMessageDelivery(nullptr);
    Recorder recorder;
    // From another thread, with nothing to carry the call, the send answers 0 and PostMessage
    // returns FALSE, even from the owner thread; no handler runs.
    EXPECT_EQ(std::async(std::launch::async, [&] { return recorder.SendMessage(kRecord, 1, 77); }).get(), 0);
    EXPECT_EQ(recorder.PostMessage(kRecord, 2), FALSE);
    EXPECT_TRUE(recorder.handled.empty());
}

class CrossThreadMessages : public testing::Test {
protected:
    // Installs the queue for the test's lifetime and removes it afterwards, so later tests start
    // with no delivery.
    CrossThreadMessages() { InstallMessageDelivery(&delivery); }
    ~CrossThreadMessages() override { InstallMessageDelivery(nullptr); }

    testsupport::QueueMessageDelivery delivery;
};

TEST_F(CrossThreadMessages, AWorkersSendWaitsForTheOwnerToHandleItAndGetsTheAnswer) {
    Recorder recorder;
    auto answer = std::async(std::launch::async, [&] { return recorder.SendMessage(kRecord, 1, 55); });
    // Waits until the worker's send is in the queue, then checks that the worker is still blocked
    // and nothing has been handled.
    ASSERT_TRUE(delivery.WaitUntilQueued(1));
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout)
        << "the sender returned before its message was handled";
    EXPECT_TRUE(recorder.handled.empty());

    // Runs the queued send on this thread, which releases the waiting worker with the handler's
    // answer.
    delivery.Pump();
    EXPECT_EQ(answer.get(), 55);
    ASSERT_EQ(recorder.handled.size(), 1u);
    EXPECT_EQ(recorder.handled[0].thread, std::this_thread::get_id());
}

TEST_F(CrossThreadMessages, PostsAndSendsAreHandledInTheOrderTheyArrived) {
    Recorder recorder;
    // Unlike a send, the owner's own post is queued and not handled at once.
    EXPECT_EQ(recorder.PostMessage(kRecord, 1), TRUE) << "the owner's own post is queued too";
    EXPECT_TRUE(recorder.handled.empty());
    auto worker = std::async(std::launch::async, [&] {
        recorder.PostMessage(kRecord, 2);
        recorder.PostMessage(kRecord, 3);
        return recorder.SendMessage(kRecord, 4, 44);
    });
    // Waits for four queued calls: post 1 from the owner, and posts 2 and 3 and the blocked send 4
    // from the worker. Only then is 5 posted, so the arrival order is fixed at 1 to 5.
    ASSERT_TRUE(delivery.WaitUntilQueued(4));
    recorder.PostMessage(kRecord, 5);

    delivery.Pump();
    EXPECT_EQ(worker.get(), 44);
    EXPECT_EQ(HandledParameters(recorder), (std::vector<WPARAM>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(std::all_of(recorder.handled.begin(), recorder.handled.end(), [](const Recorder::Handled& h) {
        return h.thread == std::this_thread::get_id();
    }));
}

TEST_F(CrossThreadMessages, ASendToATargetDestroyedBeforeItsTurnAnswersZero) {
    // Heap-owned so it can be destroyed while the worker's send waits in the queue.
    auto recorder = std::make_unique<Recorder>();
    auto answer = std::async(std::launch::async,
                             [target = recorder.get()] { return target->SendMessage(kRecord, 1, 55); });
    ASSERT_TRUE(delivery.WaitUntilQueued(1));
    // Destroyed before the pump: the queued send must not reach it, and the waiting sender is
    // released with 0.
    recorder.reset();
    delivery.Pump();
    EXPECT_EQ(answer.get(), 0);
}

TEST_F(CrossThreadMessages, APostToADestroyedTargetIsDroppedNotGivenToANewTargetAtItsAddress) {
    // std::optional keeps the storage, so the second emplace builds the new target at the old
    // address.
    std::optional<Recorder> slot;
    slot.emplace();
    const Recorder* first = &*slot;
    slot->PostMessage(kRecord, 1);
    // Destroys the first target, whose post is still queued, and constructs a fresh one in its
    // place.
    slot.emplace();
    ASSERT_EQ(&*slot, first) << "the fixture needs the new target at the old address";
    slot->PostMessage(kRecord, 2);

    delivery.Pump();
    // Only the new target's own post, 2, is handled; post 1 is dropped even though the address
    // matches.
    EXPECT_EQ(HandledParameters(*slot), (std::vector<WPARAM>{2}));
}

} // namespace
