#pragma once

// The viewer's keyboard shortcuts, taken from every key press of the program, in dialogs and edit boxes too,
// without ever taking the key away from where it was going: S, H, keypad plus, keypad minus and Z choose the
// mouse mode, Shift and Ctrl (pressed and released) refresh the cursor for the modifier, F1 asks for help.
// Keys count by their place on the keyboard, so the letters work in any layout; a held key repeats its
// shortcut.

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

class KeyboardShortcuts : public QObject {
public:
    // Watches the key events of the whole application while it exists.
    KeyboardShortcuts();
    ~KeyboardShortcuts() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A key event that no widget takes passes the filter again for each parent it is offered to on its way
    // up to the window; it counts once.
    bool IsOnItsWayUp(const QKeyEvent& event, QWidget* receiver) const;

    const QKeyEvent* m_lastEvent = nullptr;
    quint64 m_lastTimestamp = 0;
    QPointer<QWidget> m_lastReceiver;
};
