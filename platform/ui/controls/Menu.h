#pragma once

// A pop-up menu of commands for context menus: items with a command id and a label, separators and
// submenus; items can be checked and greyed. TrackPopupMenu shows the menu at a screen point and waits for
// the user: the chosen command goes to the window as WM_COMMAND (its id, as from a menu), or is answered
// instead with TPM_RETURNCMD.
//
// A CMenu owns the menu it made and destroys it with itself, unless the menu was handed to another menu as a
// submenu: the submenu then lives as long as the menu that holds it.

#include "platform/core/Types.h"

#include <QPointer>

#include <memory>
#include <string_view>
#include <vector>

class CWnd;
class QAction;
class QMenu;

// What an item is and how it is found.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// How TrackPopupMenu places the menu and reports the choice.
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// What CheckMenuItem and EnableMenuItem answer for an item that does not exist.
inline constexpr UINT kNoMenuItem = 0xFFFFFFFF;

class CMenu {
public:
    CMenu();
    virtual ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL CreatePopupMenu();
    // Destroys the menu this object holds; FALSE when it holds none.
    BOOL DestroyMenu();
    // Whether the object holds a menu.
    bool HasMenu() const { return !m_menu.isNull(); }

    // Adds a command (MF_STRING, with MF_CHECKED and MF_GRAYED as wanted) or a separator (MF_SEPARATOR).
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, std::string_view text = {});
    // Adds popup's menu as a submenu (MF_POPUP); the submenu then belongs to this menu and popup no longer
    // holds it.
    BOOL AppendMenu(UINT flags, CMenu& popup, std::string_view text);
    // The submenu at that position; null when the item is none. Valid as long as this object.
    CMenu* GetSubMenu(int position);
    int GetMenuItemCount() const;
    // The command id of the item at that position: 0 for a separator, -1 (as unsigned) for a submenu or none.
    UINT GetMenuItemID(int position) const;
    // Each answers the item's previous state (MF_CHECKED or MF_UNCHECKED; MF_ENABLED or MF_GRAYED), or
    // kNoMenuItem.
    UINT CheckMenuItem(UINT item, UINT flags);
    UINT EnableMenuItem(UINT item, UINT flags);
    // Shows the registered bitmap of bitmapId (RegisterBitmapResource) beside item id; FALSE without such
    // item or without such bitmap.
    BOOL SetItemBitmap(UINT id, int bitmapId);

    // Shows the menu with its top-left corner at the screen point (x, y) until the user chooses or
    // dismisses it. With TPM_RETURNCMD answers the chosen id (0 for none); otherwise sends the choice to
    // window as WM_COMMAND and answers whether there was one.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* window);

private:
    // A menu held without owning it.
    explicit CMenu(QMenu* menu);
    QAction* FindItem(UINT item, UINT flags) const;

    QPointer<QMenu> m_menu;
    bool m_owns = false;
    std::vector<std::unique_ptr<CMenu>> m_subMenus;
};
