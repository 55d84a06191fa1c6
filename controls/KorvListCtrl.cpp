/*
 * Gives a list control a tool tip and reports its item changes to the parent as a registered
 * message carrying the row index, while consuming the control's own item-change notification.
 */
#include "controls/KorvListCtrl.h"

#include "controls/KorvNotify.h"
#include "platform/core/RegisteredMessages.h"

const MessageMap* CKorvListCtrl::ThisMessageMap() {
    static constexpr MessageMap kMap{&CListCtrl::ThisMessageMap, {}};
    return &kMap;
}

void CKorvListCtrl::SetToolTip(const std::string* text, BOOL activate) {
    m_toolTip.SetToolTip(text, activate);
}

void CKorvListCtrl::ActivateToolTip(BOOL activate) {
    m_toolTip.ActivateToolTip(activate);
}

BOOL CKorvListCtrl::PreTranslateMessage(QEvent* event) {
    if (m_toolTip.Relay(event))
        return TRUE;
    return CListCtrl::PreTranslateMessage(event);
}

BOOL CKorvListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // A zero lParam carries no header to read, so it goes to the default handling.
    if (message == WM_NOTIFY && lParam != 0) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
            // Any change whose new state is non-zero is reported; a change to zero state is only
            // consumed.
            if (change->uNewState != 0)
                NotifyParentOf(*this, UWM_KORV_LIST_CTRL_SELCHANGE, static_cast<LPARAM>(change->iItem));
            *result = 0;
            return TRUE;
        }
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, result);
}
