#pragma once

// The window's own writes to a control that reports every change of its contents, the program's as well as
// the user's (an edit's text): the window writes through Write, and its change handler asks IsOwn first and
// leaves the notification alone when it answers true. The first notification during the write consumes the
// flag, and the flag is down again when the write returns even if none came, so the user's next change is
// always taken as the user's.
//
// A window that sends the user's value on and is shown it back (the value returns through the window's
// refresh before the sending handler ends) keeps the user-change flag beside it: IsUsers answers a change
// notification and raises the flag for the user's, and the refresh asks KeepsUsersText before writing, so
// the value coming back never rewrites the text the user is typing ("1." stays "1.", not "1.00").

#include <concepts>
#include <utility>

class KorvOwnUpdate {
public:
    template <std::invocable Writing>
    void Write(Writing&& writing) {
        m_pending = true;
        std::forward<Writing>(writing)();
        m_pending = false;
    }

    // True for the notification of the write under way, which it consumes.
    bool IsOwn() { return std::exchange(m_pending, false); }

    // A change notification: true when it is the user's, which is then noted until the next showing.
    bool IsUsers() {
        if (IsOwn())
            return false;
        m_userChanged = true;
        return true;
    }

    // Showing a value: true when it is the echo of the user's change, which leaves the control's text as the
    // user typed it; the note is consumed either way.
    bool KeepsUsersText() { return std::exchange(m_userChanged, false); }

private:
    bool m_pending = false;
    bool m_userChanged = false;
};
