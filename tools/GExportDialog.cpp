#include "tools/GExportDialog.h"

#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/dialogs/FileDialog.h"
#include "resources/dialogs/DialogIds.h"
#include "session/ProgramGlobals.h"
#include "session/SessionData.h"
#include "tools/ExportOutcome.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kStartText = "Экспорт";
constexpr const char* kStopText = "Остановить";
constexpr const char* kJpegFirstFilter = "JPG Files (*.jpg)|*.jpg|BMP Files (*.bmp)|*.bmp||";
constexpr const char* kBmpFirstFilter = "BMP Files (*.bmp)|*.bmp|JPG Files (*.jpg)|*.jpg||";

// The byte offset at which the last count characters of a UTF-8 text begin (0 when it has no more).
std::size_t OffsetOfLastCharacters(const std::string& text, int count) {
    std::size_t offset = text.size();
    while (count > 0 && offset > 0) {
        --offset;
        if ((static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80)
            --count;
    }
    return offset;
}

int CharacterCount(const std::string& text) {
    return static_cast<int>(std::ranges::count_if(
        text, [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

} // namespace

CGExportDialog::CGExportDialog(CSessionData* session, CWnd* parent)
    : CDialog(IDD_GEXPORT_DIALOG, parent), m_session(session) {}

CGExportDialog::~CGExportDialog() = default;

const MessageMap* CGExportDialog::ThisMessageMap() {
    using Self = CGExportDialog;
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

void CGExportDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GEXPORT_VIEW, m_view);
    DDX_Control(pDX, IDC_GEXPORT_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_GEXPORT_STATUS, m_statusEdit);
    DDX_Control(pDX, IDC_GEXPORT_PATH, m_pathEdit);
    DDX_Control(pDX, IDC_GEXPORT_BROWSE, m_browseButton);
    DDX_Control(pDX, IDC_GEXPORT_WHOLE, m_wholeRadio);
    DDX_Control(pDX, IDC_GEXPORT_FRAGMENT, m_fragmentRadio);
    DDX_Control(pDX, IDC_GEXPORT_START, m_startButton);
    DDX_Control(pDX, IDC_GEXPORT_CLOSE, m_closeButton);
}

bool CGExportDialog::AreControlsCreated() const {
    const CWnd* controls[] = {&m_view,       &m_progress,      &m_statusEdit,  &m_pathEdit,   &m_browseButton,
                              &m_wholeRadio, &m_fragmentRadio, &m_startButton, &m_closeButton};
    return std::ranges::all_of(controls, [](const CWnd* control) { return control->HasWindow(); });
}

BOOL CGExportDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!AreControlsCreated())
        return TRUE;
    SetUpToolTips();
    m_view.SetSession(m_session);
    if (m_session)
        m_pathEdit.SetWindowText(ProposedExportPath(*m_session, "bmp"));
    m_wholeRadio.SetCheck(BST_CHECKED);
    m_fragmentRadio.SetCheck(BST_UNCHECKED);
    return TRUE;
}

void CGExportDialog::SetUpToolTips() {
    SetActiveToolTip(m_pathEdit, "Файл данных");
    SetActiveToolTip(m_browseButton, "Выбрать файл");
    SetActiveToolTip(m_wholeRadio, "Экспорт всей сессии");
    SetActiveToolTip(m_fragmentRadio, "Экспорт выделенного фрагмента");
}

void CGExportDialog::EnableChoices(BOOL enable) {
    for (CWnd* control : {static_cast<CWnd*>(&m_wholeRadio), static_cast<CWnd*>(&m_fragmentRadio),
                          static_cast<CWnd*>(&m_pathEdit), static_cast<CWnd*>(&m_browseButton)})
        control->EnableWindow(enable);
}

LRESULT CGExportDialog::OnButtonClicked(WPARAM id, LPARAM) {
    if (!AreControlsCreated() || !m_session)
        return 0;
    switch (static_cast<int>(id)) {
    case IDC_GEXPORT_BROWSE:
        OnBrowse();
        break;
    case IDC_GEXPORT_WHOLE:
        m_view.SetRangeMode(CGExportView::kWholeSession);
        break;
    case IDC_GEXPORT_FRAGMENT:
        m_view.SetRangeMode(CGExportView::kVisibleRange);
        break;
    case IDC_GEXPORT_START:
        OnStartStop();
        break;
    case IDC_GEXPORT_CLOSE:
        EndIfIdle();
        break;
    default:
        break;
    }
    return 0;
}

CGExportDialog::FileChoice CGExportDialog::FileChoiceOf(const std::string& text) {
    if (CharacterCount(text) < 4)
        return {"", text};
    return {text.substr(OffsetOfLastCharacters(text, 3)), text.substr(0, OffsetOfLastCharacters(text, 4))};
}

// The worker asks before it writes over a file, so the chooser does not ask as well.
void CGExportDialog::OnBrowse() {
    const std::string text = m_pathEdit.GetWindowText();
    const FileChoice choice = FileChoiceOf(text);
    const char* filter = text.ends_with("jpg") ? kJpegFirstFilter : kBmpFirstFilter;
    CFileDialog dialog(FALSE, choice.defaultExtension.c_str(), choice.fileName.c_str(), OFN_HIDEREADONLY,
                       filter, this);
    if (dialog.DoModal() == IDOK)
        m_pathEdit.SetWindowText(dialog.GetPathName());
}

void CGExportDialog::OnStartStop() {
    if (m_startButton.GetWindowText() != kStartText) {
        g_bStopPictureExport = 1;
        return;
    }
    g_bStopPictureExport = 0;
    auto job = std::make_unique<PictureExportJob>();
    job->Dialog = this;
    job->Pixels = m_view.GetPixels();
    job->Path = m_pathEdit.GetWindowText();
    EnableChoices(FALSE);
    m_startButton.SetWindowText(kStopText);
    // The previous run has sent its outcome and has nothing left to send.
    m_worker.Join();
    m_exporting = m_worker.Start(ExportPictureThread, std::move(job));
    if (!m_exporting) {
        EnableChoices(TRUE);
        m_startButton.SetWindowText(kStartText);
    }
}

LRESULT CGExportDialog::OnProgressRange(WPARAM upper, LPARAM) {
    if (AreControlsCreated())
        m_progress.SetRange32(0, static_cast<int>(upper));
    return 0;
}

LRESULT CGExportDialog::OnProgressPos(WPARAM position, LPARAM) {
    if (AreControlsCreated())
        m_progress.SetPos(static_cast<int>(position));
    return 0;
}

LRESULT CGExportDialog::OnStatusText(WPARAM, LPARAM text) {
    if (AreControlsCreated() && text)
        m_statusEdit.SetWindowText(reinterpret_cast<const char*>(text));
    return 0;
}

LRESULT CGExportDialog::OnExportDone(WPARAM result, LPARAM) {
    m_exporting = false;
    g_bStopPictureExport = 0;
    ShowExportOutcome(result);
    if (AreControlsCreated()) {
        EnableChoices(TRUE);
        m_startButton.SetWindowText(kStartText);
    }
    return 0;
}

void CGExportDialog::OnOK() {
    EndIfIdle();
}

void CGExportDialog::OnCancel() {
    EndIfIdle();
}

void CGExportDialog::EndIfIdle() {
    if (m_exporting && m_worker.IsRunning()) {
        AfxMessageBox("Дождитесь окончания операции", MB_OK);
        return;
    }
    EndDialog(IDOK);
}
