/*
 * Maps each template item kind to the control class its placeholder is made as. The caller owns
 * the new control, which has no window until CreateControl makes one.
 */
#include "platform/ui/dialogs/DialogItemFactory.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/ListCtrl.h"
#include "platform/ui/controls/ProgressCtrl.h"
#include "platform/ui/controls/SpinButtonCtrl.h"
#include "platform/ui/controls/Static.h"
#include "platform/ui/controls/TreeCtrl.h"

std::unique_ptr<CWnd> CreateDialogItemPlaceholder(DialogItemKind kind) {
    switch (kind) {
    case DialogItemKind::Button:
        return std::make_unique<CButton>();
    case DialogItemKind::Edit:
        return std::make_unique<CEdit>();
    case DialogItemKind::ComboBox:
        return std::make_unique<CComboBox>();
    case DialogItemKind::ListBox:
        return std::make_unique<CListBox>();
    case DialogItemKind::ListView:
        return std::make_unique<CListCtrl>();
    case DialogItemKind::UpDown:
        return std::make_unique<CSpinButtonCtrl>();
    case DialogItemKind::Static:
        return std::make_unique<CStatic>();
    case DialogItemKind::ProgressBar:
        return std::make_unique<CProgressCtrl>();
    case DialogItemKind::TreeView:
        return std::make_unique<CTreeCtrl>();
    }
    // Reached only for a kind value outside the listed cases; the caller then gets a null pointer.
    return nullptr;
}
