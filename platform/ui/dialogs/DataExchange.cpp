#include "platform/ui/dialogs/DataExchange.h"

#include "platform/core/WindowStyles.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/controls/SpinButtonCtrl.h"

#include <QWidget>

#include <cassert>
#include <string>

namespace {

// The style bits of the placeholder as it stands now: the program may have enabled, disabled, shown or
// hidden it since it was built.
DWORD CurrentStyle(const CWnd& placeholder, const QWidget& dialog) {
    const QWidget& widget = *placeholder.Widget();
    DWORD style = placeholder.GetStyle() & ~(WS_DISABLED | WS_VISIBLE);
    if (!widget.isEnabledTo(&dialog))
        style |= WS_DISABLED;
    if (widget.isVisibleTo(&dialog))
        style |= WS_VISIBLE;
    return style;
}

// Puts replacement right after placeholder in the tab order and right under it in the stacking order, so
// that once the placeholder is gone the replacement stands where it stood. Qt orders only widgets that take
// the focus, so both take it while they are ordered.
void TakePlaceInOrders(QWidget& placeholder, QWidget& replacement) {
    const Qt::FocusPolicy placeholderPolicy = placeholder.focusPolicy();
    const Qt::FocusPolicy replacementPolicy = replacement.focusPolicy();
    placeholder.setFocusPolicy(Qt::StrongFocus);
    replacement.setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(&placeholder, &replacement);
    placeholder.setFocusPolicy(placeholderPolicy);
    replacement.setFocusPolicy(replacementPolicy);
    replacement.stackUnder(&placeholder);
}

// An up-down member serves the buddy its placeholder served. The placeholder already stands at the buddy's
// edge and the buddy is already narrowed, so the member takes the buddy without being placed again.
void TakeBuddy(CWnd& member, CWnd& placeholder) {
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(&member);
    auto* placeholderSpin = dynamic_cast<CSpinButtonCtrl*>(&placeholder);
    if (!spin || !placeholderSpin)
        return;
    CWnd* buddy = placeholderSpin->GetBuddy();
    if (!buddy)
        return;
    const DWORD style = spin->GetStyle();
    spin->CWnd::SetStyle(style & ~UDS_ALIGNRIGHT);
    spin->SetBuddy(buddy);
    spin->CWnd::SetStyle(style);
}

} // namespace

void DDX_Control(CDataExchange* pDX, int id, CWnd& member) {
    if (pDX->m_bSaveAndValidate || member.HasWindow())
        return;
    QWidget* dialog = pDX->m_pDlgWnd ? pDX->m_pDlgWnd->Widget() : nullptr;
    CWnd* placeholder = dialog ? pDX->m_pDlgWnd->GetDlgItem(id) : nullptr;
    assert(placeholder && "DDX_Control: the dialog has no control with this id");
    if (!placeholder || !member.Widget())
        return;
    QWidget* placeholderWidget = placeholder->Widget();
    const std::string text = placeholder->GetWindowText();
    const QRect geometry = placeholderWidget->geometry();
    const std::string_view memberText = text;
    member.CreateControl(*dialog, id, CurrentStyle(*placeholder, *dialog),
                         {geometry.left(), geometry.top(), geometry.left() + geometry.width(),
                          geometry.top() + geometry.height()},
                         &memberText);
    TakePlaceInOrders(*placeholderWidget, *member.Widget());
    TakeBuddy(member, *placeholder);
    delete placeholderWidget;
}
