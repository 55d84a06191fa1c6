#include "platform/ui/dialogs/DialogContentFit.h"

#include "platform/core/WindowStyles.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/controls/Button.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// What the window manager's frame adds to a dialog's width, at most, so that the framed window stays on its
// screen.
constexpr int kFrameAllowance = 16;

std::vector<QWidget*> ChildWidgets(const QWidget& dialog) {
    std::vector<QWidget*> children;
    for (QObject* child : dialog.children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            children.push_back(widget);
    return children;
}

// The widest the dialog may become: its screen's width, or its top window's screen for a child.
int WidestDialog(const QWidget& dialog) {
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return INT_MAX;
    return screen->availableGeometry().width() - kFrameAllowance;
}

// A push button keeps its template's width: its caption needs no more room.
bool KeepsItsWidth(const QWidget& child) {
    const auto* button = dynamic_cast<const CButton*>(&child);
    if (!button)
        return false;
    const DWORD kind = button->GetStyle() & BS_TYPEMASK;
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

// Moves everything wholly right of x right by room and widens what reaches across x, except control. A push
// button that reaches across x (one lined up with the control's right edge below it) moves instead, so that
// it stays lined up without stretching.
void MakeRoomAt(const std::vector<QWidget*>& children, const QWidget& control, int x, int room) {
    for (QWidget* child : children) {
        if (child == &control)
            continue;
        const QRect place = child->geometry();
        const bool reachesAcross = place.left() < x && place.left() + place.width() >= x;
        if (place.left() >= x || (reachesAcross && KeepsItsWidth(*child)))
            child->move(place.left() + room, place.top());
        else if (reachesAcross)
            child->resize(place.width() + room, place.height());
    }
}

void Widen(QWidget& dialog, int room) {
    const int width = dialog.width() + room;
    // A dialog without a sizing frame keeps a fixed size, only a wider one.
    if (dialog.minimumWidth() == dialog.maximumWidth())
        dialog.setFixedWidth(width);
    else
        dialog.resize(width, dialog.height());
}

} // namespace

int FitDialogToContents(QWidget& dialog) {
    const std::vector<QWidget*> children = ChildWidgets(dialog);
    const int widest = WidestDialog(dialog);
    int grown = 0;
    for (QWidget* control : children) {
        const CWnd* window = CWnd::FromWidget(control);
        if (!window)
            continue;
        int room = window->GetContentWidth() - control->width();
        if (window->ScrollsAcross())
            room = std::min(room, widest - dialog.width());
        if (room <= 0)
            continue;
        const int rightEdge = control->geometry().left() + control->width();
        MakeRoomAt(children, *control, rightEdge, room);
        control->resize(control->width() + room, control->height());
        Widen(dialog, room);
        grown += room;
    }
    return grown;
}
