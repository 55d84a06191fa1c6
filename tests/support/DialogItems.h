#pragma once

// A dialog's control by its id, as the class the dialog bound it to (a missing or differently bound control
// ends the test with its id), and the dialogs a window holds.

#include "platform/ui/dialogs/Dialog.h"

#include <QWidget>

#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

template <class Control>
Control& Item(CDialog& dialog, int id) {
    auto* control = dynamic_cast<Control*>(dialog.GetDlgItem(id));
    if (!control)
        throw std::logic_error("no control " + std::to_string(id));
    return *control;
}

// The window itself when it is a dialog, and every dialog inside it (a sheet's pages), in the order they were
// made.
inline std::vector<const CDialog*> DialogsIn(const QWidget& window) {
    std::vector<const CDialog*> dialogs;
    if (const auto* dialog = dynamic_cast<const CDialog*>(&window))
        dialogs.push_back(dialog);
    for (const QWidget* widget : window.findChildren<QWidget*>())
        if (const auto* dialog = dynamic_cast<const CDialog*>(widget))
            dialogs.push_back(dialog);
    return dialogs;
}

} // namespace testsupport
