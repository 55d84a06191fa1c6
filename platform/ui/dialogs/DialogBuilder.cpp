/*
 * Builds a dialog's controls from its template in two passes: the first creates every placeholder,
 * and the second links each auto-buddy up-down to the item before it, which must already exist.
 */
#include "platform/ui/dialogs/DialogBuilder.h"

#include "platform/core/WindowStyles.h"
#include "platform/ui/controls/SpinButtonCtrl.h"
#include "platform/ui/dialogs/DialogItemFactory.h"

#include <QWidget>

#include <vector>

void BuildDialogItems(QWidget& dialog, const DialogTemplate& dialogTemplate, const DialogBaseUnits& units) {
    std::vector<CWnd*> created;
    created.reserve(dialogTemplate.items.size());
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        // The unique_ptr keeps the placeholder owned until the dialog's widget takes it.
        std::unique_ptr<CWnd> placeholder = CreateDialogItemPlaceholder(item.kind);
        placeholder->CreateControl(dialog, item.id, item.style, units.ToPixels(item.rect), &item.text);
        // The dialog's widget owns it from now on.
        created.push_back(placeholder.release());
    }
    // Starts at 1, since the first item has no item before it; index i matches template item i
    // because each item made exactly one control.
    for (std::size_t i = 1; i < created.size(); ++i) {
        const DialogItemTemplate& item = dialogTemplate.items[i];
        if (item.kind == DialogItemKind::UpDown && (item.style & UDS_AUTOBUDDY))
            if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(created[i]))
                spin->SetBuddy(created[i - 1]);
    }
}
