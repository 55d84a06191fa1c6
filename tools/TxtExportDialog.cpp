#include "tools/TxtExportDialog.h"

#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/dialogs/FileDialog.h"
#include "resources/dialogs/DialogIds.h"
#include "session/ProgramGlobals.h"
#include "session/SessionData.h"
#include "session/TextExportThread.h"
#include "tools/ExportOutcome.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace {

constexpr const char* kStartText = "Экспорт";
constexpr const char* kStopText = "Остановить";

} // namespace

CTxtExportDialog::CTxtExportDialog(CSessionData* session, CWnd* parent)
    : CDialog(IDD_TXT_EXPORT_DIALOG, parent), m_session(session) {}

CTxtExportDialog::~CTxtExportDialog() = default;

const MessageMap* CTxtExportDialog::ThisMessageMap() {
    using Self = CTxtExportDialog;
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

void CTxtExportDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TXT_EXPORT_PREVIEW, m_preview);
    DDX_Control(pDX, IDC_TXT_EXPORT_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_TXT_EXPORT_STATUS, m_statusEdit);
    DDX_Control(pDX, IDC_TXT_EXPORT_PATH, m_pathEdit);
    DDX_Control(pDX, IDC_TXT_EXPORT_BROWSE, m_browseButton);
    DDX_Control(pDX, IDC_TXT_EXPORT_WHOLE, m_wholeRadio);
    DDX_Control(pDX, IDC_TXT_EXPORT_FRAGMENT, m_fragmentRadio);
    DDX_Control(pDX, IDC_TXT_EXPORT_START, m_startButton);
    DDX_Control(pDX, IDC_TXT_EXPORT_CLOSE, m_closeButton);
}

bool CTxtExportDialog::AreControlsCreated() const {
    const CWnd* controls[] = {&m_preview,    &m_progress,      &m_statusEdit,  &m_pathEdit,   &m_browseButton,
                              &m_wholeRadio, &m_fragmentRadio, &m_startButton, &m_closeButton};
    return std::ranges::all_of(controls, [](const CWnd* control) { return control->HasWindow(); });
}

BOOL CTxtExportDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!AreControlsCreated())
        return TRUE;
    SetUpToolTips();
    m_preview.SetSession(m_session);
    m_preview.SetMode(CTavikPreView::kWholeRecording);
    if (m_session)
        m_pathEdit.SetWindowText(ProposedExportPath(*m_session, "txt"));
    m_wholeRadio.SetCheck(BST_CHECKED);
    m_fragmentRadio.SetCheck(BST_UNCHECKED);
    return TRUE;
}

void CTxtExportDialog::SetUpToolTips() {
    SetActiveToolTip(m_pathEdit, "Файл данных");
    SetActiveToolTip(m_browseButton, "Выбрать файл");
    SetActiveToolTip(m_wholeRadio, "Экспорт всей сессии");
    SetActiveToolTip(m_fragmentRadio, "Экспорт выделенного фрагмента");
}

LRESULT CTxtExportDialog::OnButtonClicked(WPARAM id, LPARAM) {
    if (!AreControlsCreated() || !m_session)
        return 0;
    switch (static_cast<int>(id)) {
    case IDC_TXT_EXPORT_BROWSE:
        OnBrowseFile();
        break;
    case IDC_TXT_EXPORT_WHOLE:
        m_preview.SetMode(CTavikPreView::kWholeRecording);
        break;
    case IDC_TXT_EXPORT_FRAGMENT:
        m_preview.SetMode(CTavikPreView::kVisibleRange);
        break;
    case IDC_TXT_EXPORT_START:
        OnStartStop();
        break;
    case IDC_TXT_EXPORT_CLOSE:
        EndIfIdle();
        break;
    default:
        break;
    }
    return 0;
}

// The worker asks before it writes over a file, so the chooser does not ask as well.
void CTxtExportDialog::OnBrowseFile() {
    const std::string current = m_pathEdit.GetWindowText();
    CFileDialog dialog(FALSE, "txt", current.c_str(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       "txt Files (*.txt)|*.txt||", this);
    if (dialog.DoModal() == IDOK)
        m_pathEdit.SetWindowText(dialog.GetPathName());
}

void CTxtExportDialog::OnStartStop() {
    if (m_startButton.GetWindowText() != kStartText) {
        g_bStopTextExport = 1;
        return;
    }
    g_bStopTextExport = 0;
    auto job = std::make_unique<TextExportJob>();
    job->Dialog = this;
    job->Session = m_session;
    job->Fragment = m_fragmentRadio.GetCheck() == BST_CHECKED ? 1 : 0;
    job->Path = m_pathEdit.GetWindowText();
    EnableChoices(FALSE);
    // The previous run has sent its outcome and has nothing left to send.
    m_exporter.Join();
    m_exporting = m_exporter.Start(ExportTextThread, std::move(job));
    if (!m_exporting)
        EnableChoices(TRUE);
}

void CTxtExportDialog::EnableChoices(BOOL enable) {
    for (CWnd* control :
         std::initializer_list<CWnd*>{&m_wholeRadio, &m_fragmentRadio, &m_pathEdit, &m_browseButton})
        control->EnableWindow(enable);
    m_startButton.SetWindowText(enable ? kStartText : kStopText);
}

LRESULT CTxtExportDialog::OnProgressRange(WPARAM upper, LPARAM) {
    if (AreControlsCreated())
        m_progress.SetRange32(0, static_cast<int>(upper));
    return 0;
}

LRESULT CTxtExportDialog::OnProgressPos(WPARAM position, LPARAM) {
    if (AreControlsCreated())
        m_progress.SetPos(static_cast<int>(position));
    return 0;
}

LRESULT CTxtExportDialog::OnStatusText(WPARAM, LPARAM text) {
    if (AreControlsCreated() && text)
        m_statusEdit.SetWindowText(reinterpret_cast<const char*>(text));
    return 0;
}

LRESULT CTxtExportDialog::OnExportDone(WPARAM result, LPARAM) {
    m_exporting = false;
    g_bStopTextExport = 0;
    ShowExportOutcome(result);
    if (AreControlsCreated())
        EnableChoices(TRUE);
    return 0;
}

void CTxtExportDialog::OnOK() {
    EndIfIdle();
}

void CTxtExportDialog::OnCancel() {
    EndIfIdle();
}

void CTxtExportDialog::EndIfIdle() {
    if (m_exporting && m_exporter.IsRunning()) {
        AfxMessageBox("Дождитесь окончания операции", MB_OK);
        return;
    }
    EndDialog(IDOK);
}
