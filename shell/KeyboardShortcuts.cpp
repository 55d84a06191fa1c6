#include "shell/KeyboardShortcuts.h"

#include "messages/PrivateMessages.h"
#include "platform/core/MainWindow.h"
#include "platform/core/VirtualKeys.h"
#include "platform/ui/VirtualKey.h"
#include "session/settings/ProgramGlobals.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

void SendShortcut(UINT virtualKey, bool pressed) {
    if (!AfxGetMainWnd())
        return;
    if (virtualKey == VK_SHIFT || virtualKey == VK_CONTROL) {
        SendToMainWindow(UM_SET_MOUSE_MODE, static_cast<WPARAM>(g_nMouseMode), 0);
        return;
    }
    if (!pressed)
        return;
    switch (virtualKey) {
    case 'S':
        SendToMainWindow(UM_STATUSBAR_MOUSE_MODE, MOUSE_MODE_SELECT, 0);
        break;
    case 'H':
        SendToMainWindow(UM_STATUSBAR_MOUSE_MODE, MOUSE_MODE_PAN, 0);
        break;
    case VK_ADD:
        SendToMainWindow(UM_STATUSBAR_MOUSE_MODE, MOUSE_MODE_ZOOM_IN, 0);
        break;
    case VK_SUBTRACT:
        SendToMainWindow(UM_STATUSBAR_MOUSE_MODE, MOUSE_MODE_ZOOM_OUT, 0);
        break;
    case 'Z':
        SendToMainWindow(UM_STATUSBAR_MOUSE_MODE, MOUSE_MODE_MEASURE, 0);
        break;
    case VK_F1:
        SendToMainWindow(UM_CONTEXT_HELP, 0, 0);
        break;
    default:
        break;
    }
}

} // namespace

KeyboardShortcuts::KeyboardShortcuts() {
    qApp->installEventFilter(this);
}

KeyboardShortcuts::~KeyboardShortcuts() {
    if (qApp)
        qApp->removeEventFilter(this);
}

// The same event, offered to a parent of the widget it was offered to last. The next key event may be made
// at the same address: it goes to the widget with the focus first, and has a time of its own.
bool KeyboardShortcuts::IsOnItsWayUp(const QKeyEvent& event, QWidget* receiver) const {
    return &event == m_lastEvent && event.timestamp() == m_lastTimestamp && m_lastReceiver &&
           receiver != m_lastReceiver && receiver->isAncestorOf(m_lastReceiver);
}

bool KeyboardShortcuts::eventFilter(QObject* watched, QEvent* event) {
    const bool pressed = event->type() == QEvent::KeyPress;
    if ((pressed || event->type() == QEvent::KeyRelease) && watched->isWidgetType()) {
        auto* receiver = static_cast<QWidget*>(watched);
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool seen = IsOnItsWayUp(*key, receiver);
        m_lastEvent = key;
        m_lastTimestamp = key->timestamp();
        m_lastReceiver = receiver;
        // A release that is part of a held key's repetition is no release of the modifier.
        if (!seen && (pressed || !key->isAutoRepeat()))
            SendShortcut(VirtualKeyOf(*key), pressed);
    }
    return false;
}
