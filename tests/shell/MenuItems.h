#pragma once

// The main frame's menu items as the user would find them on opening their menus: every item that carries a
// command, after the frame's update handlers have enabled and checked it.

#include "platform/core/Types.h"

#include <QAction>

#include <map>

class CMainFrame;

namespace testsupport {

// By command id.
std::map<UINT, const QAction*> UpdatedMenuItems(CMainFrame& frame);

} // namespace testsupport
