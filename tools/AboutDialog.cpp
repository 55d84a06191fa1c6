/*
 * Runs the about box: it binds the link and the close button, puts the program's web address into
 * the link as both its text and its target, and ends with IDCANCEL when the close button reports a
 * click.
 */
#include "tools/AboutDialog.h"

#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "tools/ProgramWebAddress.h"

CAboutDialog::CAboutDialog(CWnd* parent) : CDialog(IDD_ABOUT_DIALOG, parent) {}

const MessageMap* CAboutDialog::ThisMessageMap() {
    using Self = CAboutDialog;
    // Clicks arrive as the registered button message, with the control id in WPARAM; all other
    // messages go on to CDialog's map.
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CAboutDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABOUT_LINK, m_link);
    DDX_Control(pDX, IDC_ABOUT_CLOSE, m_closeButton);
}

BOOL CAboutDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // Stops before writing into a control that has no window.
    if (!m_link.HasWindow() || !m_closeButton.HasWindow())
        return FALSE;
    m_link.SetWindowText(kProgramWebAddress);
    m_link.SetURL(kProgramWebAddress);
    SetActiveToolTip(m_closeButton, "Закрыть");
    return TRUE;
}

LRESULT CAboutDialog::OnButtonClicked(WPARAM id, LPARAM) {
    // Any other button id is ignored, so only the close button ends the dialog this way.
    if (static_cast<int>(id) == IDC_ABOUT_CLOSE)
        EndDialog(IDCANCEL);
    return 0;
}
