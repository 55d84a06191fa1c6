/*
 * Compares, for each dialog found in a window, the tab stops its template lays out with the order
 * in which the live focus chain reaches them. LaidOutTabStops reads the template's items in order,
 * ReachedTabStops walks the dialog's focus chain and keeps those same ids as it meets them, and
 * TabOrderFaults pairs the two lists per dialog, keeping only pairs that differ. operator<< prints
 * a fault as its two id lists.
 */
#include "tests/support/TabOrder.h"

#include "platform/core/WindowStyles.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"
#include "tests/support/DialogItems.h"

#include <QWidget>

#include <algorithm>

namespace testsupport {

namespace {

// Keeps template order, which is the order a user expects; items whose id is IDC_STATIC are left
// out even when styled as tab stops, since that id could not be matched to one control.
std::vector<int> LaidOutTabStops(const DialogTemplate& dialogTemplate) {
    std::vector<int> ids;
    for (const DialogItemTemplate& item : dialogTemplate.items)
        if ((item.style & WS_TABSTOP) && item.id != IDC_STATIC)
            ids.push_back(item.id);
    return ids;
}

// The focus chain runs through every widget of the top window once: from the dialog on, its own controls
// among the tab stops that Tab stops at, each the first time it comes.
std::vector<int> ReachedTabStops(const CDialog& dialog, const std::vector<int>& tabStops) {
    std::vector<int> reached;
    // Stops once the chain comes back round to the dialog, or at a null link.
    for (const QWidget* widget = dialog.nextInFocusChain(); widget && widget != &dialog;
         widget = widget->nextInFocusChain()) {
        // Only direct children of the dialog count: controls of a child dialog, such as a sheet's
        // page, are left to that dialog's own entry, and widgets with no CWnd behind them (null
        // here) are skipped.
        const CWnd* control = widget->parentWidget() == &dialog ? CWnd::FromWidget(widget) : nullptr;
        if (!control || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        // Ids outside the laid-out tab stops are ignored and repeats are dropped, so each id
        // appears at most once; a stop never reached is simply missing, e.g. laid out {1, 2, 3}
        // with focus order 1, 3, 1 gives reached {1, 3}.
        const int id = control->GetDlgCtrlID();
        if (std::ranges::find(tabStops, id) != tabStops.end() &&
            std::ranges::find(reached, id) == reached.end())
            reached.push_back(id);
    }
    return reached;
}

} // namespace

std::vector<TabOrderFault> TabOrderFaults(const QWidget& window) {
    std::vector<TabOrderFault> faults;
    for (const CDialog* dialog : DialogsIn(window)) {
        const DialogTemplate* dialogTemplate = FindDialogTemplate(dialog->GetTemplateId());
        // A dialog with no registered template yields no fault, whatever its order.
        if (!dialogTemplate)
            continue;
        // reached starts empty and is filled against the laid-out list just built.
        TabOrderFault fault{dialog->GetTemplateId(), LaidOutTabStops(*dialogTemplate), {}};
        fault.reached = ReachedTabStops(*dialog, fault.laidOut);
        // Vector equality checks order as well as content: laid out {1, 2} against reached {2, 1}
        // is a fault.
        if (fault.reached != fault.laidOut)
            faults.push_back(std::move(fault));
    }
    return faults;
}

// Prints e.g. "dialog 100 lays out 1 2 3 but Tab reaches 1 3".
std::ostream& operator<<(std::ostream& out, const TabOrderFault& fault) {
    out << "dialog " << fault.templateId << " lays out";
    for (const int id : fault.laidOut)
        out << ' ' << id;
    out << " but Tab reaches";
    for (const int id : fault.reached)
        out << ' ' << id;
    return out;
}

} // namespace testsupport
