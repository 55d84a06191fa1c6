#pragma once

// Window messages without windows: every part of the program that receives messages (main frame, views, bars,
// dialogs, controls, and the small receivers of tests) is a message target. A message is a number with two
// parameters; the target answers it through its message map, a static table of handlers chained to its base
// class's table, so a handler keeps its name and a message without an entry answers 0.
//
// Sending to a target on its own thread calls it directly. Sending from another thread, and posting, go
// through the message delivery that the user-interface layer installs at start-up: a send from another thread
// waits until the target's thread has handled the message, a post is queued.

#include "platform/core/Types.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <thread>

class CMessageTarget;

using MessageHandler = LRESULT (*)(CMessageTarget& target, WPARAM wParam, LPARAM lParam);

// One entry of a message map: a fixed message number, or the address of a registered message's number (read
// when a message arrives, since registered numbers exist only once the program runs).
struct MessageMapEntry {
    UINT message = 0;
    const UINT* registeredMessage = nullptr;
    MessageHandler handler = nullptr;

    // Whether a message with that number is this entry's; a registered entry whose number is not registered
    // yet (still 0) matches nothing.
    bool Matches(UINT number) const {
        return registeredMessage ? *registeredMessage != 0 && *registeredMessage == number
                                 : message == number;
    }
};

struct MessageMap {
    const MessageMap* (*base)() = nullptr;
    std::span<const MessageMapEntry> entries;
};

namespace platform::detail {
template <typename Method>
struct HandlerClass;
template <typename T>
struct HandlerClass<LRESULT (T::*)(WPARAM, LPARAM)> {
    using Type = T;
};
template <auto Method>
LRESULT InvokeHandler(CMessageTarget& target, WPARAM wParam, LPARAM lParam) {
    using Target = typename HandlerClass<decltype(Method)>::Type;
    return (static_cast<Target&>(target).*Method)(wParam, lParam);
}
} // namespace platform::detail

// Entries of a message map: a handler LRESULT Class::Handler(WPARAM, LPARAM) for a fixed or a registered
// message.
template <UINT Message, auto Method>
constexpr MessageMapEntry OnMessage() {
    return {Message, nullptr, &platform::detail::InvokeHandler<Method>};
}
template <const UINT* RegisteredMessage, auto Method>
constexpr MessageMapEntry OnRegisteredMessage() {
    return {0, RegisteredMessage, &platform::detail::InvokeHandler<Method>};
}

class CMessageTarget {
public:
    CMessageTarget();
    virtual ~CMessageTarget();
    CMessageTarget(const CMessageTarget&) = delete;
    CMessageTarget& operator=(const CMessageTarget&) = delete;

    // Answers a message through the message map chain; 0 when no table has an entry for it.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Sends to this target: a direct call on its own thread, else a wait for its thread to handle it.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queues the message for this target's thread, even on that thread; FALSE when no delivery queues it.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // The thread that created the target and handles its messages.
    std::thread::id OwnerThread() const { return m_owner; }
    // A number no other target of this run has had, so a queued message never reaches a later target that
    // happens to live at the same address.
    std::uint64_t Serial() const { return m_serial; }

    // The table of this class; a class with handlers hides it with its own, whose base is this one.
    static const MessageMap* ThisMessageMap();

protected:
    virtual const MessageMap* GetMessageMap() const { return ThisMessageMap(); }

private:
    std::thread::id m_owner;
    std::uint64_t m_serial;
};

// Whether the target with that address and serial still exists.
bool IsLiveMessageTarget(const CMessageTarget* target, std::uint64_t serial);

// How messages reach a target's thread from elsewhere; the user-interface layer installs one at start-up.
class MessageDelivery {
public:
    virtual ~MessageDelivery() = default;
    // Has the target's thread call target.WindowProc, and waits for the answer; 0 when the target is gone.
    virtual LRESULT SendAcrossThreads(CMessageTarget& target, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Queues the message for the target's thread; the target may be gone when its turn comes. False when the
    // target's thread has no queue this delivery serves.
    virtual bool Post(CMessageTarget& target, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// Installs the delivery (null removes it); the caller keeps it alive while installed.
void InstallMessageDelivery(MessageDelivery* delivery);

// The number of a message registered by name: the same name gives the same number for the whole run, numbers
// start at 0xC000, and any thread may ask.
UINT RegisterWindowMessage(std::string_view name);
