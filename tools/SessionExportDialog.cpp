/*
 * Runs the flow the export dialogs share. OnInitDialog sets tooltips, asks the subclass to show
 * the session and proposes a path. Button clicks are routed to the file chooser, the range choice,
 * start/stop or close. The worker's private messages drive the progress bar and the status line;
 * UM_EXPORT_DONE shows the outcome and re-enables the choices. The start button's caption doubles
 * as the run state, and m_exporting together with the worker's running state decides whether the
 * dialog may end.
 */
#include "tools/SessionExportDialog.h"

#include "controls/KorvToolTip.h"
#include "messages/PrivateMessages.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/settings/ProgramGlobals.h"
#include "tools/ExportOutcome.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr const char* kStartText = "Экспорт";
constexpr const char* kStopText = "Остановить";

} // namespace

CSessionExportDialog::CSessionExportDialog(int templateId, CSessionData* session, CWnd* parent)
    : CDialog(templateId, parent), m_session(session) {}

CSessionExportDialog::~CSessionExportDialog() = default;

const MessageMap* CSessionExportDialog::ThisMessageMap() {
    using Self = CSessionExportDialog;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
        OnMessage<UM_PROGRESS_RANGE, &Self::OnProgressRange>(),
        OnMessage<UM_PROGRESS_POS, &Self::OnProgressPos>(),
        OnMessage<UM_STATUS_TEXT, &Self::OnStatusText>(),
        OnMessage<UM_EXPORT_DONE, &Self::OnExportDone>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CSessionExportDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SESSION_EXPORT_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_SESSION_EXPORT_STATUS, m_statusEdit);
    DDX_Control(pDX, IDC_SESSION_EXPORT_PATH, m_pathEdit);
    DDX_Control(pDX, IDC_SESSION_EXPORT_BROWSE, m_browseButton);
    DDX_Control(pDX, IDC_SESSION_EXPORT_WHOLE, m_wholeRadio);
    DDX_Control(pDX, IDC_SESSION_EXPORT_FRAGMENT, m_fragmentRadio);
    DDX_Control(pDX, IDC_SESSION_EXPORT_START, m_startButton);
    DDX_Control(pDX, IDC_SESSION_EXPORT_CLOSE, m_closeButton);
}

bool CSessionExportDialog::AreControlsCreated() {
    // The subclass's preview is checked with the dialog's own eight controls; every handler drops
    // its message unless all nine have windows.
    const CWnd* controls[] = {&Preview(),    &m_progress,      &m_statusEdit,  &m_pathEdit,   &m_browseButton,
                              &m_wholeRadio, &m_fragmentRadio, &m_startButton, &m_closeButton};
    return std::ranges::all_of(controls, [](const CWnd* control) { return control->HasWindow(); });
}

BOOL CSessionExportDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // With any control missing, the dialog opens without tooltips, path or range selection.
    if (!AreControlsCreated())
        return TRUE;
    SetActiveToolTip(m_pathEdit, "Файл данных");
    SetActiveToolTip(m_browseButton, "Выбрать файл");
    SetActiveToolTip(m_wholeRadio, "Экспорт всей сессии");
    SetActiveToolTip(m_fragmentRadio, "Экспорт выделенного фрагмента");
    ShowSession(m_session);
    if (m_session)
        m_pathEdit.SetWindowText(ProposedExportPath(*m_session, ProposedExtension()));
    // The whole session is the range chosen at first.
    m_wholeRadio.SetCheck(BST_CHECKED);
    m_fragmentRadio.SetCheck(BST_UNCHECKED);
    return TRUE;
}

LRESULT CSessionExportDialog::OnButtonClicked(WPARAM id, LPARAM) {
    // Without a session every button, "Закрыть" included, is ignored; Enter and Escape still reach
    // EndIfIdle through OnOK and OnCancel.
    if (!AreControlsCreated() || !m_session)
        return 0;
    switch (static_cast<int>(id)) {
    case IDC_SESSION_EXPORT_BROWSE:
        ChooseFile();
        break;
    case IDC_SESSION_EXPORT_WHOLE:
        ShowRange(false);
        break;
    case IDC_SESSION_EXPORT_FRAGMENT:
        ShowRange(true);
        break;
    case IDC_SESSION_EXPORT_START:
        OnStartStop();
        break;
    case IDC_SESSION_EXPORT_CLOSE:
        EndIfIdle();
        break;
    default:
        break;
    }
    return 0;
}

void CSessionExportDialog::OnStartStop() {
    // Any caption other than kStartText means a run is on, so the click only raises the stop flag;
    // the choices come back with UM_EXPORT_DONE.
    if (m_startButton.GetWindowText() != kStartText) {
        SetStopFlag(1);
        return;
    }
    // The flag is cleared first so that a stop asked of the previous run does not end this one at
    // once.
    SetStopFlag(0);
    EnableChoices(FALSE);
    // The previous run has sent its outcome and has nothing left to send.
    m_worker.Join();
    m_exporting =
        StartExport(m_worker, m_fragmentRadio.GetCheck() == BST_CHECKED, m_pathEdit.GetWindowText());
    // A worker that did not start will send no UM_EXPORT_DONE, so the choices and the caption are
    // restored here instead.
    if (!m_exporting)
        EnableChoices(TRUE);
}

void CSessionExportDialog::EnableChoices(BOOL enable) {
    for (CWnd* control :
         std::initializer_list<CWnd*>{&m_wholeRadio, &m_fragmentRadio, &m_pathEdit, &m_browseButton})
        control->EnableWindow(enable);
    m_startButton.SetWindowText(enable ? kStartText : kStopText);
}

LRESULT CSessionExportDialog::OnProgressRange(WPARAM upper, LPARAM) {
    if (AreControlsCreated())
        m_progress.SetRange32(0, static_cast<int>(upper));
    return 0;
}

LRESULT CSessionExportDialog::OnProgressPos(WPARAM position, LPARAM) {
    if (AreControlsCreated())
        m_progress.SetPos(static_cast<int>(position));
    return 0;
}

LRESULT CSessionExportDialog::OnStatusText(WPARAM, LPARAM text) {
    if (AreControlsCreated() && text)
        m_statusEdit.SetWindowText(reinterpret_cast<const char*>(text));
    return 0;
}

LRESULT CSessionExportDialog::OnExportDone(WPARAM result, LPARAM) {
    // The run is marked over before the outcome is shown. Only re-enabling the choices needs the
    // controls.
    m_exporting = false;
    SetStopFlag(0);
    ShowExportOutcome(result);
    if (AreControlsCreated())
        EnableChoices(TRUE);
    return 0;
}

void CSessionExportDialog::OnOK() {
    EndIfIdle();
}

void CSessionExportDialog::OnCancel() {
    EndIfIdle();
}

void CSessionExportDialog::EndIfIdle() {
    // Both conditions must hold to refuse. A worker that has already returned, but whose
    // UM_EXPORT_DONE is still queued, no longer blocks closing.
    if (m_exporting && m_worker.IsRunning()) {
        AfxMessageBox("Дождитесь окончания операции", MB_OK);
        return;
    }
    // OnOK and OnCancel alike end with IDOK.
    EndDialog(IDOK);
}
