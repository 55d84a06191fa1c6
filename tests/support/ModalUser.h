#pragma once

// The user in front of modal windows that open one inside another (a dialog that opens a sheet that opens a
// box...): each step waits until a window of its kind is the modal window in front and then acts on it once.
// A step may open a nested modal window; the next step acts on that one. A modal window still open long
// after the last step, or long in front while the next step waits for a window of another kind, is rejected,
// so that a failing test ends instead of hanging.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <deque>
#include <functional>

namespace testsupport {

class ModalUser {
public:
    ModalUser() {
        QObject::connect(&m_tick, &QTimer::timeout, [this] { Tick(); });
        m_tick.start(5);
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
    }

    // Acts on the next modal window in front that is a Window.
    template <class Window>
    ModalUser& Then(std::function<void(Window&)> act) {
        m_steps.push_back({[](QWidget* widget) { return dynamic_cast<Window*>(widget) != nullptr; },
                           [act](QWidget* widget) { act(*dynamic_cast<Window*>(widget)); }});
        return *this;
    }

    bool Done() const { return m_steps.empty(); }

private:
    struct Step {
        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget*)> act;
    };

    // A timer does not fire again while its own handler runs, so a step acts from a timer of its own: the
    // ticks go on inside the nested modal loop the step may open.
    void Tick() {
        QWidget* front = QApplication::activeModalWidget();
        if (m_acting || !front || !front->isVisible())
            return;
        if (m_steps.empty() || !m_steps.front().matches(front)) {
            if (!m_watchdog.isActive())
                m_watchdog.start(20'000);
            return;
        }
        m_watchdog.stop();
        m_acting = true;
        QTimer::singleShot(0, &m_tick, [this, step = m_steps.front(), front] {
            m_steps.pop_front();
            m_acting = false;
            step.act(front);
        });
    }

    std::deque<Step> m_steps;
    bool m_acting = false;
    QTimer m_tick;
    QTimer m_watchdog;
};

} // namespace testsupport
