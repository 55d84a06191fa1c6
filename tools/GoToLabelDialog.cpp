/*
 * Lists the document's label names and, on the go button, asks the document to go to the selected
 * label; the close button ends the dialog with IDCANCEL. Both the list fill and every click first
 * pass CanAct. That check needs a document and all three controls attached by DoDataExchange, so a
 * dialog without a document shows an empty list and ignores clicks.
 */
#include "tools/GoToLabelDialog.h"

#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/TavikDoc.h"
#include "tools/LabelList.h"

CGoToLabelDialog::CGoToLabelDialog(CTavikDoc* document, CWnd* parent)
    : CDialog(IDD_GO_TO_LABEL_DIALOG, parent), m_document(document) {}

const MessageMap* CGoToLabelDialog::ThisMessageMap() {
    using Self = CGoToLabelDialog;
    // The buttons report clicks through the registered UWM_KORV_BUTTON_CLICKED message, with the
    // control id in WPARAM.
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CGoToLabelDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LABEL_LIST, m_labelList);
    DDX_Control(pDX, IDC_LABEL_ACTION, m_goButton);
    DDX_Control(pDX, IDC_LABEL_CLOSE, m_closeButton);
}

BOOL CGoToLabelDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // TRUE is returned either way, leaving the default focus.
    if (!CanAct())
        return TRUE;
    ListLabelNames(m_labelList, *m_document);
    m_labelList.SetCurSel(0);
    SetActiveToolTip(m_labelList, "Метки");
    SetActiveToolTip(m_goButton, "Перейти к метке");
    SetActiveToolTip(m_closeButton, "Закрыть");
    return TRUE;
}

bool CGoToLabelDialog::CanAct() const {
    return m_document && m_labelList.HasWindow() && m_goButton.HasWindow() && m_closeButton.HasWindow();
}

LRESULT CGoToLabelDialog::OnButtonClicked(WPARAM id, LPARAM) {
    if (!CanAct())
        return 0;
    if (static_cast<int>(id) == IDC_LABEL_ACTION) {
        // GetCurSel gives LB_ERR when no row is selected, so the click then does nothing.
        if (const int selected = m_labelList.GetCurSel(); selected != LB_ERR)
            m_document->GoToLabel(selected);
    } else if (static_cast<int>(id) == IDC_LABEL_CLOSE) {
        EndDialog(IDCANCEL);
    }
    return 0;
}
