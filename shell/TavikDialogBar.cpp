#include "shell/TavikDialogBar.h"

#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DialogContentFit.h"

CTavikDialogBar::CTavikDialogBar(int templateId) : CDialog(templateId) {}

const MessageMap* CTavikDialogBar::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_TAVIK_DIALOG_BAR_INIT, &CTavikDialogBar::OnDialogBarInitMessage>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

BOOL CTavikDialogBar::Create(CWnd* parent) {
    if (!CDialog::Create(GetTemplateId(), parent))
        return FALSE;
    m_barSize = size();
    setFixedHeight(m_barSize.height());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return TRUE;
}

BOOL CTavikDialogBar::OnInitDialog() {
    PostMessage(UWM_TAVIK_DIALOG_BAR_INIT);
    return FALSE;
}

LRESULT CTavikDialogBar::OnDialogBarInitMessage(WPARAM, LPARAM) {
    UpdateData(FALSE);
    OnDialogBarInit();
    return 0;
}

void CTavikDialogBar::GrowToContents() {
    if (FitDialogToContents(*this) <= 0)
        return;
    m_barSize.setWidth(width());
    updateGeometry();
    // The rows of bars and the main window's least size take the wider bar at once, not only once the
    // toolkit next lays the window out.
    for (QWidget* holder = parentWidget(); holder && !holder->isWindow(); holder = holder->parentWidget())
        holder->updateGeometry();
}
