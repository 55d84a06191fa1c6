/*
 * Manages the calculated channels held by the document and writes them out as a session on a
 * worker thread. The list box mirrors the document, so a list position is a channel index, and
 * adding, copying and editing all go through CCalcChannelSheet on one slot. The save button's
 * caption holds the state: with the save text the dialog is idle, and with the stop text a run is
 * in progress. A click on the stop text raises the global g_bStopCalcSession flag. The writer
 * reports back through progress, status and done messages. EndIfIdle refuses to close while the
 * writer still runs, and otherwise records the values the getters hand back.
 */
#include "tools/CalcChannelDialog.h"

#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/ShellServices.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/dialogs/FileDialog.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/TavikDoc.h"
#include "session/export/CalcSessionWriter.h"
#include "session/file/SessionPairNames.h"
#include "session/settings/ProgramGlobals.h"
#include "tools/CalcChannelSheet.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr const char* kSaveText = "Сохранить сессию";
constexpr const char* kStopText = "Прервать";

// Maps the writer's outcome code, carried in WPARAM of the done message, to a message box; any
// code that is not listed gets the unknown-error box.
void ShowOutcome(WPARAM result) {
    switch (result) {
    case kCalcSessionDone:
        AfxMessageBox("Выполнено", MB_OK | MB_ICONINFORMATION);
        break;
    case kCalcSessionStopped:
        AfxMessageBox("Прервано пользователем", MB_OK);
        break;
    case kCalcSessionFileError:
        AfxMessageBox("Ошибка при записи файла", MB_OK | MB_ICONERROR);
        break;
    case kCalcSessionReadError:
        AfxMessageBox("Ошибка при чтении файла", MB_OK | MB_ICONERROR);
        break;
    case kCalcSessionInvalid:
        AfxMessageBox("Некорректная сессия", MB_OK | MB_ICONERROR);
        break;
    default:
        AfxMessageBox("Неизвестная ошибка", MB_OK | MB_ICONERROR);
        break;
    }
}

} // namespace

CCalcChannelDialog::CCalcChannelDialog(CTavikDoc* document, CWnd* parent)
    : CDialog(IDD_CALC_CHANNEL_DIALOG, parent), m_document(document) {
    // Clears the shared stop flag, so a stop left set in the global does not cut short this
    // dialog's first run.
    g_bStopCalcSession = 0;
}

CCalcChannelDialog::~CCalcChannelDialog() = default;

const MessageMap* CCalcChannelDialog::ThisMessageMap() {
    using Self = CCalcChannelDialog;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
        OnMessage<UM_PROGRESS_RANGE, &Self::OnProgressRange>(),
        OnMessage<UM_PROGRESS_POS, &Self::OnProgressPos>(),
        OnMessage<UM_FILE_STATUS_TEXT, &Self::OnFileStatusText>(),
        OnMessage<UM_CALC_SESSION_DONE, &Self::OnSaveDone>(),
    };
    // Messages not listed here, including WM_COMMAND, fall through to CDialog's map.
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CCalcChannelDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CALC_CHANNEL_LIST, m_channelList);
    DDX_Control(pDX, IDC_CALC_ADD, m_addButton);
    DDX_Control(pDX, IDC_CALC_COPY, m_copyButton);
    DDX_Control(pDX, IDC_CALC_DELETE, m_deleteButton);
    DDX_Control(pDX, IDC_CALC_PROPERTIES, m_propertiesButton);
    DDX_Control(pDX, IDC_CALC_SESSION_PATH, m_pathEdit);
    DDX_Control(pDX, IDC_CALC_BROWSE_SESSION, m_browseButton);
    DDX_Control(pDX, IDC_CALC_FRAGMENT, m_fragmentCheck);
    DDX_Control(pDX, IDC_CALC_SAVE_SESSION, m_saveButton);
    DDX_Control(pDX, IDC_CALC_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_CALC_STATUS, m_statusEdit);
    DDX_Control(pDX, IDC_CALC_OPEN_SESSION, m_openSessionCheck);
    DDX_Control(pDX, IDC_CALC_CLOSE, m_closeButton);
}

bool CCalcChannelDialog::AreControlsCreated() const {
    const CWnd* controls[] = {&m_channelList,      &m_addButton, &m_copyButton,   &m_deleteButton,
                              &m_propertiesButton, &m_pathEdit,  &m_browseButton, &m_fragmentCheck,
                              &m_saveButton,       &m_progress,  &m_statusEdit,   &m_openSessionCheck,
                              &m_closeButton};
    // True only when all thirteen bound controls have windows; the handlers check this before they
    // touch any control.
    return std::ranges::all_of(controls, [](const CWnd* control) { return control->HasWindow(); });
}

BOOL CCalcChannelDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // When a control is missing, it returns TRUE without filling anything, and the handlers stay
    // inert because they repeat the same check.
    if (!AreControlsCreated())
        return TRUE;
    EnableControls();
    // The default session file is Session.gv in the default data folder; for example, a folder
    // Data gives Data/Session.gv.
    m_pathEdit.SetWindowText((std::filesystem::path(g_strDefaultDataFilePath) / "Session.gv").string());
    SetUpToolTips();
    FillChannelList();
    return TRUE;
}

void CCalcChannelDialog::SetUpToolTips() {
    SetActiveToolTip(m_channelList, "Список каналов");
    SetActiveToolTip(m_addButton, "Добавить канал");
    SetActiveToolTip(m_copyButton, "Копировать канал");
    SetActiveToolTip(m_deleteButton, "Удалить канал");
    SetActiveToolTip(m_propertiesButton, "Свойства канала");
    SetActiveToolTip(m_pathEdit, "Файл сессии");
    SetActiveToolTip(m_browseButton, "Файл сессии");
    SetActiveToolTip(m_fragmentCheck, "Сохранить выделенный фрагмент");
    SetActiveToolTip(m_saveButton, "Сохранить сессию");
    SetActiveToolTip(m_statusEdit, "Состояние");
    SetActiveToolTip(m_openSessionCheck, "Открыть сессию");
    SetActiveToolTip(m_closeButton, "Закрыть");
}

void CCalcChannelDialog::EnableControls() {
    // Add and Copy are left out of this list because EnableForChannelCount sets them, together
    // with the save button, from the channel count.
    for (CWnd* control : std::initializer_list<CWnd*>{&m_channelList, &m_deleteButton, &m_propertiesButton,
                                                      &m_browseButton, &m_fragmentCheck, &m_openSessionCheck})
        control->EnableWindow(TRUE);
    // Restoring the save caption is what returns the dialog to the idle state; FillChannelList and
    // OnSaveSession compare the caption with kSaveText.
    m_saveButton.SetWindowText(kSaveText);
    EnableForChannelCount();
    m_progress.SetPos(0);
    m_statusEdit.SetWindowText("");
}

void CCalcChannelDialog::DisableControls() {
    // The path edit and the close button stay enabled during a run.
    for (CWnd* control : std::initializer_list<CWnd*>{&m_channelList, &m_addButton, &m_copyButton,
                                                      &m_deleteButton, &m_propertiesButton, &m_browseButton,
                                                      &m_fragmentCheck, &m_openSessionCheck})
        control->EnableWindow(FALSE);
    m_saveButton.SetWindowText(kStopText);
    // Enabled even when there are no channels, because during a run this button is the stop.
    m_saveButton.EnableWindow(TRUE);
    m_progress.SetPos(0);
    m_statusEdit.SetWindowText("");
}

void CCalcChannelDialog::EnableForChannelCount() {
    const int count = m_document ? m_document->GetCalcChannelCount() : 0;
    // A null document counts as zero channels. For example, with zero channels Add and Copy stay
    // enabled but saving is disabled; at kMaxCalcChannels, Add and Copy are both disabled.
    const BOOL room = count < kMaxCalcChannels ? TRUE : FALSE;
    m_addButton.EnableWindow(room);
    m_copyButton.EnableWindow(room);
    m_saveButton.EnableWindow(count > 0 ? TRUE : FALSE);
}

void CCalcChannelDialog::FillChannelList() {
    // Rebuilding from index 0 upward keeps list positions equal to channel indexes, which Copy,
    // Delete and Properties rely on through GetCurSel.
    m_channelList.ResetContent();
    const int count = m_document ? m_document->GetCalcChannelCount() : 0;
    for (int index = 0; index < count; ++index)
        m_channelList.AddString(m_document->GetCalcChannelName(index));
    if (count > 0)
        m_channelList.SetCurSel(0);
    // Buttons are recomputed only in the idle state; during a run they keep what DisableControls
    // set.
    if (m_saveButton.GetWindowText() == kSaveText)
        EnableForChannelCount();
}

LRESULT CCalcChannelDialog::OnButtonClicked(WPARAM id, LPARAM) {
    if (!AreControlsCreated())
        return 0;
    switch (static_cast<int>(id)) {
    case IDC_CALC_ADD:
        OnAddChannel();
        break;
    case IDC_CALC_COPY:
        OnCopyChannel();
        break;
    case IDC_CALC_DELETE:
        OnDeleteChannel();
        break;
    case IDC_CALC_PROPERTIES:
        OnChannelProperties();
        break;
    case IDC_CALC_BROWSE_SESSION:
        OnBrowseSessionFile();
        break;
    case IDC_CALC_SAVE_SESSION:
        OnSaveSession();
        break;
    case IDC_CALC_CLOSE:
        EndIfIdle();
        break;
    default:
        break;
    }
    return 0;
}

bool CCalcChannelDialog::EditChannel(int index, BOOL add) {
    // The return value only tells the caller whether to grow the count; whatever the sheet wrote
    // into the slot stays there either way.
    CCalcChannelSheet sheet(index, m_document, add, this);
    return sheet.DoModal() == IDOK;
}

// The new channel starts from its slot as it stands: the default definition, or what a cancelled copy left.
void CCalcChannelDialog::OnAddChannel() {
    if (!m_document)
        return;
    const int count = m_document->GetCalcChannelCount();
    if (count >= kMaxCalcChannels)
        return;
    // The new slot is index count, just past the last channel. The count grows only on IDOK, so a
    // cancel leaves the slot outside the list.
    if (EditChannel(count, TRUE))
        m_document->SetCalcChannelCount(count + 1);
    FillChannelList();
}

void CCalcChannelDialog::OnCopyChannel() {
    const int selected = m_channelList.GetCurSel();
    if (!m_document || selected < 0)
        return;
    const int count = m_document->GetCalcChannelCount();
    if (count >= kMaxCalcChannels)
        return;
    // The selected record is copied into the first free slot before the sheet opens, so the sheet
    // starts from the copy; on cancel the copy stays in that unlisted slot.
    CalcChannelRecord record{};
    m_document->GetCalcChannelRecord(selected, &record);
    m_document->SetCalcChannelRecord(count, &record);
    if (EditChannel(count, FALSE))
        m_document->SetCalcChannelCount(count + 1);
    FillChannelList();
}

void CCalcChannelDialog::OnDeleteChannel() {
    const int selected = m_channelList.GetCurSel();
    if (!m_document || selected < 0)
        return;
    const std::string question =
        "Вы действительно хотите удалить канал \"" + m_document->GetCalcChannelName(selected) + "\"";
    // Any answer but Yes, including closing the box, keeps the channel.
    if (platform::Shell().MessageBox(question, "Подтверждение удаления канала", MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    const int count = m_document->GetCalcChannelCount();
    CalcChannelRecord record{};
    // Shifts later records down by one. For example, with 4 channels and channel 1 selected, slots
    // 2 and 3 move to 1 and 2, then slot 3 is reset to the default record and the count drops to
    // 3.
    for (int index = selected; index < count - 1; ++index) {
        m_document->GetCalcChannelRecord(index + 1, &record);
        m_document->SetCalcChannelRecord(index, &record);
    }
    m_document->GetDefaultCalcChannelRecord(&record);
    m_document->SetCalcChannelRecord(count - 1, &record);
    m_document->SetCalcChannelCount(count - 1);
    FillChannelList();
}

void CCalcChannelDialog::OnChannelProperties() {
    const int selected = m_channelList.GetCurSel();
    if (!m_document || selected < 0)
        return;
    EditChannel(selected, FALSE);
    FillChannelList();
}

// The writer asks before it writes over a file, so the chooser does not ask as well; the file is usually a
// new one.
void CCalcChannelDialog::OnBrowseSessionFile() {
    const std::string current = m_pathEdit.GetWindowText();
    // Opens a save-mode chooser for .gv files, seeded with the current path; on cancel the edit
    // keeps its text.
    CFileDialog dialog(FALSE, "gv", current.c_str(), OFN_HIDEREADONLY, "GV Files (*.gv)|*.gv||", this);
    if (dialog.DoModal() == IDOK)
        m_pathEdit.SetWindowText(dialog.GetPathName());
}

void CCalcChannelDialog::OnSaveSession() {
    if (!m_document)
        return;
    // While a run is going the caption reads the stop text, so a click only raises the shared stop
    // flag, and the outcome still comes through the done message.
    if (m_saveButton.GetWindowText() != kSaveText) {
        g_bStopCalcSession = 1;
        return;
    }
    g_bStopCalcSession = 0;
    // The job carries what the thread needs: this dialog as the target of its messages, the path,
    // the document and the fragment flag. The worker takes ownership of it.
    auto job = std::make_unique<CalcSessionJob>();
    job->Dialog = this;
    job->Path = m_pathEdit.GetWindowText();
    job->Document = m_document;
    job->Fragment = m_fragmentCheck.GetCheck() == BST_CHECKED ? 1 : 0;
    // Records the .gv of the output pair for the typed path, and forgets the previous written path
    // until this run ends well.
    m_runSessionPath = OutputPairOf(job->Path).Gv;
    m_writtenSessionPath.clear();
    DisableControls();
    // The previous run has sent its outcome and has nothing left to send.
    m_writer.Join();
    // If the thread cannot start, no done message will come, so the idle state is restored here.
    m_writing = m_writer.Start(WriteCalcSessionThread, std::move(job));
    if (!m_writing)
        EnableControls();
}

LRESULT CCalcChannelDialog::OnProgressRange(WPARAM upper, LPARAM) {
    if (AreControlsCreated())
        m_progress.SetRange32(0, static_cast<int>(upper));
    return 0;
}

LRESULT CCalcChannelDialog::OnProgressPos(WPARAM position, LPARAM) {
    if (AreControlsCreated())
        m_progress.SetPos(static_cast<int>(position));
    return 0;
}

LRESULT CCalcChannelDialog::OnFileStatusText(WPARAM, LPARAM text) {
    // The text pointer comes in LPARAM; a null pointer leaves the status line unchanged.
    if (AreControlsCreated() && text)
        m_statusEdit.SetWindowText(reinterpret_cast<const char*>(text));
    return 0;
}

LRESULT CCalcChannelDialog::OnSaveDone(WPARAM result, LPARAM) {
    // Clears the running flag and the stop flag before reporting, so that the next run starts
    // unstopped.
    m_writing = false;
    g_bStopCalcSession = 0;
    // Only a finished run makes its .gv the one offered for opening; stopped or failed runs leave
    // the written path empty.
    if (result == kCalcSessionDone)
        m_writtenSessionPath = m_runSessionPath;
    ShowOutcome(result);
    if (AreControlsCreated())
        EnableControls();
    return 0;
}

void CCalcChannelDialog::OnOK() {
    EndIfIdle();
}

void CCalcChannelDialog::OnCancel() {
    EndIfIdle();
}

// Only a session written in full is offered to be opened: opening replaces the open session, and with it
// the calculated channels just defined.
void CCalcChannelDialog::EndIfIdle() {
    // Closing is refused only while the flag is set and the thread still runs.
    if (m_writing && m_writer.IsRunning()) {
        AfxMessageBox("Дождитесь окончания операции", MB_OK);
        return;
    }
    // Drops the document pointer so that nothing after the close reaches the document through this
    // dialog.
    m_document = nullptr;
    const bool open = m_openSessionCheck.HasWindow() && m_openSessionCheck.GetCheck() == BST_CHECKED;
    // If the box is checked but no session was written, the flag is 0 and the path is empty.
    m_openSessionFlag = open && !m_writtenSessionPath.empty() ? 1 : 0;
    m_sessionPath = m_openSessionFlag ? m_writtenSessionPath : std::string();
    EndDialog(IDOK);
}
