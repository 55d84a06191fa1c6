#include "platform/ui/dialogs/DialogItemBinding.h"

#include "platform/core/WindowStyles.h"
#include "platform/ui/Wnd.h"

#include <QWidget>

void BindToDialogItem(CWnd& control, QWidget& dialog, const DialogItemState& item) {
    QWidget* widget = control.Widget();
    widget->setParent(&dialog);
    control.SetDlgCtrlID(item.id);
    control.SetStyle(item.style);
    control.SetWindowText(item.text);
    // MoveWindow acts on made windows only, and the control is not made until the sequence ends.
    widget->setGeometry(item.rect.left, item.rect.top, item.rect.Width(), item.rect.Height());
    control.Attach();
    if (item.style & WS_VISIBLE)
        widget->show();
}
