#include "shell/TavikDialogBar.h"

#include "platform/core/RegisteredMessages.h"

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
    m_templateSize = size();
    setFixedHeight(m_templateSize.height());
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
