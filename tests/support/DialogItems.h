#pragma once

// A dialog's control by its id, as the class the dialog bound it to; a missing or differently bound control
// ends the test with its id.

#include "platform/ui/dialogs/Dialog.h"

#include <stdexcept>
#include <string>

namespace testsupport {

template <class Control>
Control& Item(CDialog& dialog, int id) {
    auto* control = dynamic_cast<Control*>(dialog.GetDlgItem(id));
    if (!control)
        throw std::logic_error("no control " + std::to_string(id));
    return *control;
}

} // namespace testsupport
