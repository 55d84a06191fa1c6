/*
 * Default runners. The popup is tracked with TPM_RETURNCMD, so the chosen command comes back as
 * the result, and the channel chooser dialog runs modally over the hit lists.
 */
#include "shell/TavikView1Runners.h"

#include "platform/ui/controls/Menu.h"
#include "tools/SelectActiveChannelDialog.h"

UINT RunContextMenu(CMenu& menu, QPoint screenPoint, CWnd* owner) {
    return static_cast<UINT>(
        menu.TrackPopupMenu(TPM_LEFTBUTTON | TPM_RETURNCMD, screenPoint.x(), screenPoint.y(), owner));
}

int RunChannelChooser(const ChannelHits& hits, CWnd* parent) {
    SelectActiveChannelDialog dialog(static_cast<int>(hits.analog.size()), hits.analog.data(),
                                     hits.analogNames.data(), static_cast<int>(hits.digital.size()),
                                     hits.digital.data(), hits.digitalNames.data(), parent);
    // Any close other than OK answers -1.
    if (dialog.DoModal() != IDOK)
        return -1;
    return dialog.GetSelectedChannel();
}
