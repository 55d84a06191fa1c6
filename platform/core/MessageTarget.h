#pragma once

// Window messages without windows: every part of the program that receives messages (main frame, views, bars,
// dialogs, controls, and the small receivers of tests) is a message target. A message is a number with two
// parameters; the target answers it through its message map, a static table of handlers chained to its base
// class's table, so a handler keeps its name and a message without an entry answers 0.
//
// Menu commands are the other half of the vocabulary: a command is an id, and the same tables hold, next to
// the message entries, the handlers that run a command and the update handlers that say whether its menu item
// or button is enabled, checked or relabelled. A command goes to OnCmdMsg, which a class that passes commands
// on overrides (a frame asks its view, then its document, then itself).
//
// Sending to a target on its own thread calls it directly. Sending from another thread, and posting, go
// through the message delivery that the user-interface layer installs at start-up: a send from another thread
// waits until the target's thread has handled the message, a post is queued.

#include "platform/core/ControlNotifications.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <thread>

class CMessageTarget;

// What an update handler sets on one command's menu item or button; the user-interface layer implements it
// for each kind of item. m_nID is the command being updated.
class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE) = 0;
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int check = 1) = 0;
    // The item's label, UTF-8.
    virtual void SetText(std::string_view text) = 0;

    UINT m_nID;

protected:
    CCmdUI(const CCmdUI&) = default;
    CCmdUI& operator=(const CCmdUI&) = default;
};

// The codes OnCmdMsg is asked with; a class that passes commands on passes every code on unchanged.

// Runs the command's handler.
inline constexpr int CN_COMMAND = 0;
// Runs the command's update handler with the CCmdUI given.
inline constexpr int CN_UPDATE_COMMAND_UI = -1;
// Answers whether a handler for the command exists, without running it.
inline constexpr int CN_FIND_COMMAND_HANDLER = -2;

using MessageHandler = LRESULT (*)(CMessageTarget& target, WPARAM wParam, LPARAM lParam);
// Runs a command entry's handler: cmdUI is null for a command, the item to update for an update.
using CommandHandler = void (*)(CMessageTarget& target, UINT id, CCmdUI* cmdUI);

// One entry of a message map: a fixed message number, or the address of a registered message's number (read
// when a message arrives, since registered numbers exist only once the program runs); or, by its kind, the
// handler of the commands, or of their updates, with the ids firstId to lastId; or the handler of one
// notification code (in message) of the controls with the ids firstId to lastId, sent as WM_COMMAND or as
// WM_NOTIFY.
struct MessageMapEntry {
    enum class Kind { Message, Command, UpdateCommandUI, CommandNotification, Notify };

    UINT message = 0;
    const UINT* registeredMessage = nullptr;
    MessageHandler handler = nullptr;
    Kind kind = Kind::Message;
    UINT firstId = 0;
    UINT lastId = 0;
    CommandHandler commandHandler = nullptr;

    // Whether a message with that number is this entry's; a registered entry whose number is not registered
    // yet (still 0) matches nothing.
    bool Matches(UINT number) const {
        if (kind != Kind::Message)
            return false;
        return registeredMessage ? *registeredMessage != 0 && *registeredMessage == number
                                 : message == number;
    }
    // Whether this entry handles the command, or its update, with that id.
    bool MatchesCommand(Kind commandKind, UINT id) const {
        return kind == commandKind && firstId <= id && id <= lastId;
    }
    // Whether this entry handles that notification of the control with that id.
    bool MatchesNotification(Kind notificationKind, UINT code, UINT_PTR id) const {
        return kind == notificationKind && message == code && firstId <= id && id <= lastId;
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
template <typename T>
struct HandlerClass<void (T::*)()> {
    using Type = T;
};
template <typename T>
struct HandlerClass<void (T::*)(UINT)> {
    using Type = T;
};
template <typename T>
struct HandlerClass<void (T::*)(CCmdUI*)> {
    using Type = T;
};
template <typename T>
struct HandlerClass<void (T::*)(NMHDR*, LRESULT*)> {
    using Type = T;
};
template <auto Method>
using HandlerClassOf = typename HandlerClass<decltype(Method)>::Type;

// The stubs a map entry calls its handler through. Each names the handler's class as well as the handler, so
// that a stub for a class of a file's unnamed namespace is that file's own: g++ makes a stub named by the
// handler alone a weak global, one for all the files with a class and a handler of the same names, and one
// file's map would run another file's handler.
template <typename Class, auto Method>
LRESULT InvokeHandler(CMessageTarget& target, WPARAM wParam, LPARAM lParam) {
    return (static_cast<Class&>(target).*Method)(wParam, lParam);
}
template <typename Class, auto Method>
LRESULT InvokeControlNotification(CMessageTarget& target, WPARAM, LPARAM) {
    (static_cast<Class&>(target).*Method)();
    return 0;
}
template <typename Class, auto Method>
LRESULT InvokeNotify(CMessageTarget& target, WPARAM, LPARAM lParam) {
    LRESULT result = 0;
    (static_cast<Class&>(target).*Method)(reinterpret_cast<NMHDR*>(lParam), &result);
    return result;
}
template <typename Class, auto Method>
void InvokeCommand(CMessageTarget& target, UINT, CCmdUI*) {
    (static_cast<Class&>(target).*Method)();
}
template <typename Class, auto Method>
void InvokeCommandWithId(CMessageTarget& target, UINT id, CCmdUI*) {
    (static_cast<Class&>(target).*Method)(id);
}
template <typename Class, auto Method>
void InvokeUpdate(CMessageTarget& target, UINT, CCmdUI* cmdUI) {
    (static_cast<Class&>(target).*Method)(cmdUI);
}

constexpr MessageMapEntry CommandEntry(MessageMapEntry::Kind kind, UINT firstId, UINT lastId,
                                       CommandHandler handler) {
    return {.kind = kind, .firstId = firstId, .lastId = lastId, .commandHandler = handler};
}
} // namespace platform::detail

// Entries of a message map, each named by its message and its handler. The last parameter, the handler's
// class, is left to its default, which takes it from the handler: it keeps an entry and its stub to the
// class's own source file when the class is of an unnamed namespace.
//
// A handler LRESULT Class::Handler(WPARAM, LPARAM) for a fixed or a registered message.
template <UINT Message, auto Method, typename Class = platform::detail::HandlerClassOf<Method>>
constexpr MessageMapEntry OnMessage() {
    return {.message = Message, .handler = &platform::detail::InvokeHandler<Class, Method>};
}
template <const UINT* RegisteredMessage, auto Method,
          typename Class = platform::detail::HandlerClassOf<Method>>
constexpr MessageMapEntry OnRegisteredMessage() {
    return {.registeredMessage = RegisteredMessage,
            .handler = &platform::detail::InvokeHandler<Class, Method>};
}

// Entries of a message map for the notifications of controls: a handler void Class::Handler() for the
// WM_COMMAND notification Code (EN_CHANGE, LBN_DBLCLK...) of the control Id; a handler
// void Class::Handler(NMHDR*, LRESULT* result) for the WM_NOTIFY notification Code (NM_DBLCLK...), whose
// result is the message's answer. A clicked button (BN_CLICKED) is a command: OnCommand.
template <WORD Code, UINT Id, auto Method, typename Class = platform::detail::HandlerClassOf<Method>>
constexpr MessageMapEntry OnControlNotification() {
    return {.message = Code,
            .handler = &platform::detail::InvokeControlNotification<Class, Method>,
            .kind = MessageMapEntry::Kind::CommandNotification,
            .firstId = Id,
            .lastId = Id};
}
template <UINT Code, UINT Id, auto Method, typename Class = platform::detail::HandlerClassOf<Method>>
constexpr MessageMapEntry OnNotify() {
    return {.message = Code,
            .handler = &platform::detail::InvokeNotify<Class, Method>,
            .kind = MessageMapEntry::Kind::Notify,
            .firstId = Id,
            .lastId = Id};
}

// Entries of a message map for commands: a handler void Class::Handler() for one command, void
// Class::Handler(UINT id) for the commands First to Last; an update handler void Class::Handler(CCmdUI*) for
// one command or for First to Last (the id is the CCmdUI's m_nID).
template <UINT Id, auto Method, typename Class = platform::detail::HandlerClassOf<Method>>
constexpr MessageMapEntry OnCommand() {
    return platform::detail::CommandEntry(MessageMapEntry::Kind::Command, Id, Id,
                                          &platform::detail::InvokeCommand<Class, Method>);
}
template <UINT First, UINT Last, auto Method, typename Class = platform::detail::HandlerClassOf<Method>>
constexpr MessageMapEntry OnCommandRange() {
    static_assert(First <= Last);
    return platform::detail::CommandEntry(MessageMapEntry::Kind::Command, First, Last,
                                          &platform::detail::InvokeCommandWithId<Class, Method>);
}
template <UINT Id, auto Method, typename Class = platform::detail::HandlerClassOf<Method>>
constexpr MessageMapEntry OnUpdateCommandUI() {
    return platform::detail::CommandEntry(MessageMapEntry::Kind::UpdateCommandUI, Id, Id,
                                          &platform::detail::InvokeUpdate<Class, Method>);
}
template <UINT First, UINT Last, auto Method, typename Class = platform::detail::HandlerClassOf<Method>>
constexpr MessageMapEntry OnUpdateCommandUIRange() {
    static_assert(First <= Last);
    return platform::detail::CommandEntry(MessageMapEntry::Kind::UpdateCommandUI, First, Last,
                                          &platform::detail::InvokeUpdate<Class, Method>);
}

class CMessageTarget {
public:
    CMessageTarget();
    virtual ~CMessageTarget();
    CMessageTarget(const CMessageTarget&) = delete;
    CMessageTarget& operator=(const CMessageTarget&) = delete;

    // Answers a message through the message map chain; 0 when no table has an entry for it. WM_COMMAND
    // without an entry of its own goes, for a command (HIWORD(wParam) 0 or 1: a menu, an accelerator, a
    // clicked button), to OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr), and for any other notification code
    // to the entry for that code and control; WM_NOTIFY goes to the entry for its record's code and control.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Looks the command up in this target's map chain: CN_COMMAND runs its handler, CN_UPDATE_COMMAND_UI its
    // update handler with cmdUI (none runs when cmdUI is null), CN_FIND_COMMAND_HANDLER only looks; TRUE when
    // an entry was found. Running a command does not ask its update handler first: a command its update
    // handler disables still runs when called this way, and a caller that must obey the update asks
    // IsCommandEnabled first. A class that passes commands on overrides this and asks its own table last,
    // through its base class's OnCmdMsg.
    virtual BOOL OnCmdMsg(UINT id, int code, CCmdUI* cmdUI);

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

// Asks each non-null target's OnCmdMsg in turn, and stops at the first that answers TRUE; FALSE when none
// did.
BOOL RouteCommand(std::initializer_list<CMessageTarget*> targets, UINT id, int code, CCmdUI* cmdUI);

// Whether the command is enabled on the target's route: an update handler decides (enabled unless it disables
// it); without one, the command is enabled when it has a handler, and disabled, as its menu item is greyed,
// when it has none. No command handler runs.
BOOL IsCommandEnabled(CMessageTarget& target, UINT id);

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
