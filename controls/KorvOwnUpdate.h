#pragma once

// The window's own writes to a control that reports every change of its contents, the program's as well as
// the user's (an edit's text): the window writes through Write, and its change handler asks IsOwn first and
// leaves the notification alone when it answers true. The first notification during the write consumes the
// flag, and the flag is down again when the write returns even if none came, so the user's next change is
// always taken as the user's.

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

private:
    bool m_pending = false;
};
