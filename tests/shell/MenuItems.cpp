/*
 * Walks each menu under the frame's menu bar, refreshes it through the frame's update handlers,
 * and maps command ids to actions, skipping id zero.
 */
#include "tests/shell/MenuItems.h"

#include "platform/ui/CommandUI.h"
#include "shell/MainFrame.h"

#include <QMenu>
#include <QMenuBar>

namespace testsupport {

std::map<UINT, const QAction*> UpdatedMenuItems(CMainFrame& frame) {
    std::map<UINT, const QAction*> items;
    // findChildren also searches nested submenus; a repeated id keeps the last action found.
    for (QMenu* menu : frame.menuBar()->findChildren<QMenu*>()) {
        UpdateCommandActions(*menu, frame);
        for (const QAction* action : menu->actions())
            if (const UINT id = CommandIdOf(*action))
                items[id] = action;
    }
    return items;
}

} // namespace testsupport
