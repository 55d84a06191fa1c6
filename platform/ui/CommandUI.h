#pragma once

// Menu items as commands: an action carries its command id, choosing it sends WM_COMMAND to the window that
// owns the menu, and before a menu opens each item is enabled, checked and labelled by the update handlers
// on that window's command route.

#include "platform/core/MessageTarget.h"

class QAction;
class QMenu;
class QString;

// The id of the command an action stands for; 0 for an action that is no command (a separator, a submenu).
UINT CommandIdOf(const QAction& action);

// An action for the command id in menu, labelled text; choosing it sends WM_COMMAND with the id to receiver.
QAction* AddCommandAction(QMenu& menu, UINT id, const QString& text, CMessageTarget& receiver);

// Updates the command actions of menu through receiver's route: an update handler decides; without one, an
// item is enabled exactly when a handler for its command exists on the route.
void UpdateCommandActions(QMenu& menu, CMessageTarget& receiver);
