/*
 * Wraps a QMenu in a pop-up menu API where items are found by command id or by position, and each
 * action's data holds its command id. A CMenu deletes the QMenu it created; giving it to another
 * menu as a submenu reparents it and leaves the giver empty. GetSubMenu returns non-owning
 * wrappers cached in m_subMenus. Because a QPointer holds the menu, HasMenu turns false if the
 * QMenu is deleted elsewhere. TrackPopupMenu blocks in exec until the user chooses, then either
 * returns the id or sends WM_COMMAND.
 */
#include "platform/ui/controls/Menu.h"

#include "platform/ui/BitmapResources.h"
#include "platform/ui/Wnd.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace {

// Stored as the data of submenu actions.
constexpr UINT kSubMenuId = 0xFFFFFFFF;

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Actions without data, such as separators, give 0.
UINT CommandOf(const QAction& action) {
    return action.data().toUInt();
}

// Only a checked item shows a check mark; an unchecked one shows no empty box.
void SetChecked(QAction& action, bool checked) {
    action.setCheckable(checked);
    action.setChecked(checked);
}

} // namespace

CMenu::CMenu() = default;

CMenu::CMenu(QMenu* menu) : m_menu(menu) {}

// Owned menus are deleted here, along with their submenus as Qt children.
CMenu::~CMenu() {
    DestroyMenu();
}

BOOL CMenu::CreatePopupMenu() {
    if (HasMenu())
        return FALSE;
    m_menu = new QMenu;
    m_owns = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu() {
    // The cached wrappers own nothing, so clearing them never deletes a menu.
    m_subMenus.clear();
    if (!HasMenu())
        return FALSE;
    if (m_owns)
        delete m_menu.data();
    m_menu = nullptr;
    m_owns = false;
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, std::string_view text) {
    // Submenus must be added through the CMenu overload; here MF_POPUP fails.
    if (!HasMenu() || (flags & MF_POPUP))
        return FALSE;
    if (flags & MF_SEPARATOR) {
        m_menu->addSeparator();
        return TRUE;
    }
    QAction* action = m_menu->addAction(ToQString(text));
    action->setData(static_cast<UINT>(id));
    SetChecked(*action, (flags & MF_CHECKED) != 0);
    // Either MF_GRAYED or MF_DISABLED disables the item.
    action->setEnabled((flags & (MF_GRAYED | MF_DISABLED)) == 0);
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, CMenu& popup, std::string_view text) {
    // Appending a menu to itself is rejected.
    if (!HasMenu() || !(flags & MF_POPUP) || !popup.HasMenu() || &popup == this)
        return FALSE;
    QMenu* subMenu = popup.m_menu.data();
    subMenu->setTitle(ToQString(text));
    // The menu that holds a submenu deletes it.
    subMenu->setParent(m_menu.data(), subMenu->windowFlags());
    QAction* action = m_menu->addMenu(subMenu);
    action->setData(kSubMenuId);
    action->setEnabled((flags & (MF_GRAYED | MF_DISABLED)) == 0);
    // Emptying popup keeps its destructor from deleting a menu it no longer owns.
    popup.m_subMenus.clear();
    popup.m_menu = nullptr;
    popup.m_owns = false;
    return TRUE;
}

CMenu* CMenu::GetSubMenu(int position) {
    if (!HasMenu() || position < 0 || position >= m_menu->actions().size())
        return nullptr;
    QMenu* subMenu = m_menu->actions().at(position)->menu();
    if (!subMenu)
        return nullptr;
    // Returns the cached wrapper, so repeated calls for the same submenu give the same pointer.
    for (const auto& held : m_subMenus)
        if (held->m_menu == subMenu)
            return held.get();
    m_subMenus.push_back(std::unique_ptr<CMenu>(new CMenu(subMenu)));
    return m_subMenus.back().get();
}

int CMenu::GetMenuItemCount() const {
    return HasMenu() ? static_cast<int>(m_menu->actions().size()) : -1;
}

UINT CMenu::GetMenuItemID(int position) const {
    if (!HasMenu() || position < 0 || position >= m_menu->actions().size())
        return kNoMenuItem;
    const QAction* action = m_menu->actions().at(position);
    if (action->isSeparator())
        return 0;
    return action->menu() ? kNoMenuItem : CommandOf(*action);
}

QAction* CMenu::FindItem(UINT item, UINT flags) const {
    if (!HasMenu())
        return nullptr;
    const QList<QAction*> actions = m_menu->actions();
    // By position, separators and submenus count too. By command, the first plain item with that
    // id is found; later duplicates are never reached.
    if (flags & MF_BYPOSITION)
        return item < static_cast<UINT>(actions.size()) ? actions.at(static_cast<qsizetype>(item)) : nullptr;
    for (QAction* action : actions)
        if (!action->isSeparator() && !action->menu() && CommandOf(*action) == item)
            return action;
    return nullptr;
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags) {
    QAction* action = FindItem(item, flags);
    if (!action)
        return kNoMenuItem;
    const UINT previous = action->isChecked() ? MF_CHECKED : MF_UNCHECKED;
    SetChecked(*action, (flags & MF_CHECKED) != 0);
    return previous;
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags) {
    QAction* action = FindItem(item, flags);
    if (!action)
        return kNoMenuItem;
    const UINT previous = action->isEnabled() ? MF_ENABLED : MF_GRAYED;
    action->setEnabled((flags & (MF_GRAYED | MF_DISABLED)) == 0);
    return previous;
}

BOOL CMenu::SetItemBitmap(UINT id, int bitmapId) {
    QAction* action = FindItem(id, MF_BYCOMMAND);
    const QImage bitmap = BitmapOfResource(bitmapId);
    if (!action || bitmap.isNull())
        return FALSE;
    action->setIcon(QIcon(QPixmap::fromImage(bitmap)));
    // The picture belongs to the item even where the desktop hides menu icons.
    action->setIconVisibleInMenu(true);
    return TRUE;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* window) {
    if (!HasMenu())
        return FALSE;
    QAction* chosen = m_menu->exec(QPoint(x, y));
    // Dismissing the menu, or an action that opens a submenu, gives id 0.
    const UINT id = chosen && !chosen->menu() ? CommandOf(*chosen) : 0;
    // Choosing a checked item toggled its check mark; choosing a command changes no mark.
    if (chosen && chosen->isCheckable())
        chosen->setChecked(true);
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(id);
    if (id == 0)
        return FALSE;
    if (window)
        window->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    return TRUE;
}
