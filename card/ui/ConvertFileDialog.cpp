/*
 * Implements a modal dialog that surveys a card data file on a worker thread, lists the sessions
 * found, and lets the user set a profile, an output name and text or .gv output for each session
 * before converting them. Control moves through messages: OpenDataFile starts the survey, the
 * worker answers with UM_INDEX_DONE, and OnIndexDone fills the list. In quick mode, OnIndexDone
 * also selects the last session and starts the conversion by itself. The per-session choices live
 * in m_choices, indexed by list row, which equals the survey's pair index. Control handlers write
 * into m_choices, and ShowSelection reads it back. Closing is refused while a worker runs.
 */
#include "card/ui/ConvertFileDialog.h"

#include "card/ProfileDatabase.h"
#include "card/SessionConversion.h"
#include "card/ui/ConversionOutcome.h"
#include "card/ui/ConvertFileChoosers.h"
#include "card/ui/ConvertOutputNames.h"
#include "card/ui/SessionDescription.h"
#include "card/ui/SessionSelectionSummary.h"
#include "controls/KorvToolTip.h"
#include "messages/PrivateMessages.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/SettingsFile.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>

namespace {

// OpenDataFile shows this caption with the open file's path appended.
constexpr const char* kCaption = "Преобразование файла данных";
// These are minimum column widths. SetUpDescription widens a column to fit its longest text.
constexpr int kParameterColumnWidth = 170;
constexpr int kValueColumnWidth = 180;
// Room beside a cell's text.
constexpr int kCellPadding = 16;
// The longest time the value column shows.
constexpr const char* kLongestTimeText = "28, September, 2000, 00:00:00";

} // namespace

CConvertFileDialog::CConvertFileDialog(std::string startPath, BOOL quick, CWnd* parent,
                                       ProfileSheetRunner profileSheet, CTavikDoc* document)
    : CDialog(IDD_CONVERT_FILE_DIALOG, parent), m_startPath(std::move(startPath)),
      m_cardFolder(g_strFlashCardDriveName), m_quick(quick), m_profileSheet(std::move(profileSheet)),
      m_document(document) {
    // The stop flag is process-wide. Clearing it here keeps a value left by an earlier run from
    // applying to this dialog.
    g_bStopConvert = 0;
    // Profiles are loaded before the window exists, so the ResetControls call in OnInitDialog can
    // hand them to the combo.
    LoadProfiles();
}

CConvertFileDialog::~CConvertFileDialog() = default;

std::string CConvertFileDialog::GetResultFileName() const {
    return m_resultName;
}

const MessageMap* CConvertFileDialog::ThisMessageMap() {
    using Self = CConvertFileDialog;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
        OnRegisteredMessage<&UWM_KORV_EDIT_CHANGE, &Self::OnEditChange>(),
        OnRegisteredMessage<&UWM_KORV_LIST_BOX_SELCHANGE, &Self::OnListSelChange>(),
        OnRegisteredMessage<&UWM_KORV_LIST_BOX_RBUTTONDOWN, &Self::OnListRightButtonDown>(),
        OnRegisteredMessage<&UWM_KORV_LIST_BOX_KEYDOWN, &Self::OnListKeyDown>(),
        OnRegisteredMessage<&UWM_KORV_COMBO_BOX_SELCHANGE, &Self::OnComboSelChange>(),
        OnMessage<UM_PROGRESS_RANGE, &Self::OnProgressRange>(),
        OnMessage<UM_PROGRESS_POS, &Self::OnProgressPos>(),
        OnMessage<UM_TOTAL_PROGRESS_RANGE, &Self::OnTotalProgressRange>(),
        OnMessage<UM_TOTAL_PROGRESS_POS, &Self::OnTotalProgressPos>(),
        OnMessage<UM_FILE_STATUS_TEXT, &Self::OnStatusText>(),
        OnMessage<UM_CONVERT_LOAD_PROFILE, &Self::OnLoadProfile>(),
        OnMessage<UM_CONVERT_RELEASE_OUTPUT, &Self::OnReleaseOutput>(),
        OnMessage<UM_CONVERT_SESSION_UNWRITTEN, &Self::OnSessionUnwritten>(),
        OnMessage<UM_INDEX_DONE, &Self::OnIndexDone>(),
        OnMessage<UM_CONVERT_DONE, &Self::OnConvertDone>(),
        OnCommand<ID_CONVERT_SELECT_ALL, &Self::OnSelectAll>(),
        OnCommand<ID_CONVERT_CLEAR_SELECTION, &Self::OnClearSelection>(),
    };
    // Any message not listed above falls through to CDialog's map.
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CConvertFileDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONVERT_OPEN_FILE, m_openFileButton);
    DDX_Control(pDX, IDC_CONVERT_SESSIONS, m_sessionList);
    DDX_Control(pDX, IDC_CONVERT_START, m_startButton);
    DDX_Control(pDX, IDC_CONVERT_PROFILES, m_profilesButton);
    DDX_Control(pDX, IDC_CONVERT_DESCRIPTION, m_description);
    DDX_Control(pDX, IDC_CONVERT_PROFILE, m_profileCombo);
    DDX_Control(pDX, IDC_CONVERT_OUTPUT_NAME, m_outputNameEdit);
    DDX_Control(pDX, IDC_CONVERT_BROWSE_OUTPUT, m_browseOutputButton);
    DDX_Control(pDX, IDC_CONVERT_OUTPUT_FOLDER, m_outputFolderButton);
    DDX_Control(pDX, IDC_CONVERT_TO_TEXT, m_textCheck);
    DDX_Control(pDX, IDC_CONVERT_OPEN_LAST, m_openLastCheck);
    DDX_Control(pDX, IDC_CONVERT_SESSION_PROGRESS, m_sessionProgress);
    DDX_Control(pDX, IDC_CONVERT_TOTAL_PROGRESS, m_totalProgress);
    DDX_Control(pDX, IDC_CONVERT_STATUS, m_statusEdit);
    DDX_Control(pDX, IDC_CONVERT_CLOSE, m_closeButton);
}

// Each handler below first checks ControlsExist, because these wrappers are bound only here.
BOOL CConvertFileDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_ended = false;
    ResetControls();
    SetUpToolTips();
    SetUpDescription();
    // The menu is built once, so a second OnInitDialog on the same object adds no duplicate items.
    if (!m_popup.HasMenu()) {
        m_popup.CreatePopupMenu();
        m_popup.AppendMenu(MF_STRING, ID_CONVERT_SELECT_ALL, "Выделить все");
        m_popup.AppendMenu(MF_STRING, ID_CONVERT_CLEAR_SELECTION, "Очистить выделение");
    }

    // A given start path is always opened. Otherwise the card's data file is opened only if it
    // exists, except in quick mode, which tries it regardless.
    if (!m_startPath.empty()) {
        OpenDataFile(m_startPath);
    } else {
        const std::string cardFile = CardDataFilePath(m_cardFolder);
        // The error_code overload makes a failing check read as "does not exist" instead of
        // throwing.
        std::error_code error;
        if (m_quick || std::filesystem::exists(cardFile, error))
            OpenDataFile(cardFile);
    }
    return TRUE;
}

// Enter and Esc go through the same idle check as the close button, so neither can end the dialog
// while a worker runs.
void CConvertFileDialog::OnOK() {
    EndIfIdle();
}

void CConvertFileDialog::OnCancel() {
    EndIfIdle();
}

bool CConvertFileDialog::ControlsExist() const {
    const CWnd* controls[] = {
        &m_openFileButton, &m_sessionList,     &m_startButton,        &m_profilesButton,     &m_description,
        &m_profileCombo,   &m_outputNameEdit,  &m_browseOutputButton, &m_outputFolderButton, &m_textCheck,
        &m_openLastCheck,  &m_sessionProgress, &m_totalProgress,      &m_statusEdit,         &m_closeButton};
    // This is false until DoDataExchange binds every control, and again once any window is gone.
    return std::ranges::all_of(controls, [](const CWnd* control) { return control->HasWindow(); });
}

bool CConvertFileDialog::IsSurveying() const {
    return m_survey && m_survey->IsRunning();
}

// No survey while one runs: its worker is still writing what it found.
bool CConvertFileDialog::HasSurvey() const {
    // m_choices is indexed alongside the survey's pairs, so both must exist before any session
    // index is used.
    return m_survey && m_choices && m_survey->HasSessions();
}

int CConvertFileDialog::SessionCount() const {
    return HasSurvey() ? m_survey->SessionCount() : 0;
}

// Precondition: HasSurvey() is true and index is below SessionCount(). No bounds check happens
// here.
RgdSessionHeader CConvertFileDialog::SessionHeader(int index) const {
    return DecodeRgdSessionHeader(m_survey->Pairs()[index].Entry);
}

void CConvertFileDialog::LoadProfiles() {
    m_profiles.clear();
    const int count = GetProfileCount(g_strDatabasePath);
    // A count of zero or below leaves the list empty.
    if (count <= 0)
        return;
    m_profiles.resize(static_cast<std::size_t>(count));
    // A failed read discards the sized buffer, so no unfilled entries reach the combo.
    if (!GetProfileList(g_strDatabasePath, m_profiles.data(), count))
        m_profiles.clear();
}

void CConvertFileDialog::SetUpToolTips() {
    SetActiveToolTip(m_openFileButton, "Открыть файл данных");
    SetActiveToolTip(m_sessionList, "Список доступных сессий");
    SetActiveToolTip(m_startButton, "Преобразовать выделенные сессии");
    SetActiveToolTip(m_profilesButton, "Управление профилем");
    SetActiveToolTip(m_description, "Описание сессии");
    SetActiveToolTip(m_profileCombo, "Использовать профиль");
    SetActiveToolTip(m_outputNameEdit, "Файл сессии");
    SetActiveToolTip(m_browseOutputButton, "Файл сессии");
    SetActiveToolTip(m_outputFolderButton, "Определить путь к файлам сессий");
    SetActiveToolTip(m_textCheck, "Преобразовать выделенные сессии в текстовый файл");
    SetActiveToolTip(m_openLastCheck, "Открыть последнюю выделенную сессию");
    SetActiveToolTip(m_statusEdit, "Состояние");
    SetActiveToolTip(m_closeButton, "Закрыть");
}

void CConvertFileDialog::SetUpDescription() {
    // Columns and rows are added once. A later call keeps them as they are.
    if (m_description.GetColumnCount() > 0)
        return;
    m_description.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // At least as wide as the layout makes them, and wide enough for their longest texts at the desktop's
    // font, so that no row's name or time is cut.
    const QFontMetrics metrics = m_description.fontMetrics();
    // A text's width is its rendered advance plus padding. For example, a name 190 px wide needs
    // 206, which beats the 170 minimum.
    const auto widthOf = [&](std::string_view text) {
        return metrics.horizontalAdvance(
                   QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) +
               kCellPadding;
    };
    int parameterWidth = kParameterColumnWidth;
    for (const std::string_view name : kSessionDescriptionNames)
        parameterWidth = std::max(parameterWidth, widthOf(name));
    m_description.InsertColumn(0, "Параметр", LVCFMT_LEFT, parameterWidth);
    m_description.InsertColumn(1, "Значение", LVCFMT_LEFT,
                               std::max(kValueColumnWidth, widthOf(kLongestTimeText)));
    // The row names are set only here. ClearDescription and ShowSelection touch only column 1.
    for (std::size_t row = 0; row < kSessionDescriptionRows; ++row)
        m_description.InsertItem(static_cast<int>(row), kSessionDescriptionNames[row]);
}

void CConvertFileDialog::ClearDescription() {
    for (int row = 0; row < m_description.GetItemCount(); ++row)
        m_description.SetItemText(row, 1, "");
    m_description.EnableWindow(FALSE);
}

void CConvertFileDialog::ResetControls() {
    if (!ControlsExist())
        return;
    SetWindowText(kCaption);
    m_openFileButton.EnableWindow(TRUE);
    m_profilesButton.EnableWindow(TRUE);
    m_sessionList.ResetContent();
    m_sessionList.EnableWindow(FALSE);
    ResetRunControls();
    ClearDescription();
    // The combo keeps reading m_profiles through this pointer, so the vector must not change while
    // the combo holds it. ManageProfiles and EndIfIdle both detach the combo first.
    m_profileCombo.SetProfiles(m_profiles.data(), static_cast<int>(m_profiles.size()));
    m_profileCombo.EnableWindow(FALSE);
    m_outputNameEdit.SetWindowText("");
    m_outputNameEdit.EnableWindow(FALSE);
    m_browseOutputButton.EnableWindow(FALSE);
    m_outputFolderButton.EnableWindow(FALSE);
    for (CKorvButton* check : {&m_textCheck, &m_openLastCheck}) {
        check->SetCheck(BST_UNCHECKED);
        check->EnableWindow(FALSE);
    }
    m_statusEdit.SetWindowText("");
}

void CConvertFileDialog::FreeDataFile() {
    m_survey.reset();
    m_choices.reset();
}

void CConvertFileDialog::OpenDataFile(const std::string& path) {
    // The call is ignored while a survey runs, so m_survey is never replaced under its worker.
    if (path.empty() || !ControlsExist() || IsSurveying())
        return;
    FreeDataFile();
    ResetControls();
    m_dataFilePath = path;
    SetWindowText(FormatText("%s - %s", kCaption, path.c_str()));
    // The button stays disabled until ListSessions re-enables it.
    m_openFileButton.EnableWindow(FALSE);
    // The quick conversion goes on from the survey to the dialog's end by itself: a profile dialog opened
    // meanwhile would be left over that end, holding the session back until it closed.
    if (m_quick)
        m_profilesButton.EnableWindow(FALSE);
    std::unique_ptr<IndexDataFileJob> job;
    try {
        m_survey = std::make_unique<ConversionSurvey>();
        m_choices = std::make_unique<SessionChoices>();
        job = m_survey->StartJob(this, path);
    } catch (const std::bad_alloc&) {
        FreeDataFile();
        ResetControls();
        return;
    }

    // The previous survey has sent its final message and has nothing left to send: waiting for it to return
    // is safe here.
    m_surveyWorker.Join();
    if (!m_surveyWorker.Start(IndexDataFileThread, std::move(job)))
        m_survey->Finished();
}

LRESULT CConvertFileDialog::OnIndexDone(WPARAM, LPARAM result) {
    // The survey is marked finished before any other check, even when the controls are gone, so
    // the close check stops waiting on it.
    if (m_survey)
        m_survey->Finished();
    if (!ControlsExist())
        return 0;
    if (result != kIndexDone) {
        // The survey is freed and the controls reset before the box appears, so the dialog is back
        // in its empty state when the box closes.
        FreeDataFile();
        ResetControls();
        ShowMessage(SurveyFailureMessage(result));
        return 0;
    }
    if (!HasSurvey()) {
        FreeDataFile();
        ResetControls();
        ShowMessage(NoSessionsMessage());
        return 0;
    }
    ListSessions();
    const int last = m_sessionList.GetCount() - 1;
    // In quick mode the last session is selected and converted with no further input. Otherwise
    // the first row is selected for the user.
    if (m_quick) {
        m_sessionList.SetSel(last);
        ShowSelection();
        StartOrStopConversion();
    } else {
        m_sessionList.SetSel(0);
        ShowSelection();
    }
    return 0;
}

// Rows are added in pair order, so row i and choice slot i both mean pair i. Each session starts
// with the default profile, a name derived from the default folder and its header, and .gv output.
void CConvertFileDialog::ListSessions() {
    for (int i = 0; i < SessionCount(); ++i) {
        const RgdSessionHeader header = SessionHeader(i);
        m_choices->ProfileIds[i] = g_nDefaultProfileID;
        m_choices->Names[i] = DefaultOutputName(g_strDefaultDataFilePath, header);
        m_choices->TextFlags[i] = 0;
        m_sessionList.AddString(FormatText("ID Сессии - %d", static_cast<int>(header.SessionId)));
    }
    m_openFileButton.EnableWindow(TRUE);
    m_startButton.EnableWindow(TRUE);
    EnableChoices(TRUE);
}

void CConvertFileDialog::EnableChoices(BOOL enable) {
    // The open and start buttons are not in this set; ListSessions enables them separately.
    for (CWnd* control : std::initializer_list<CWnd*>{
             &m_sessionList, &m_profilesButton, &m_description, &m_profileCombo, &m_outputNameEdit,
             &m_browseOutputButton, &m_outputFolderButton, &m_textCheck, &m_openLastCheck})
        control->EnableWindow(enable);
}

void CConvertFileDialog::ShowSelection() {
    if (!ControlsExist() || !HasSurvey())
        return;
    const std::vector<int> selected = m_sessionList.GetSelItems();
    // With nothing selected, the controls keep whatever they last showed.
    if (selected.empty())
        return;
    // A single selection gets an editable name and a two-state text box showing that session's own
    // values.
    if (selected.size() == 1) {
        const int index = selected.front();
        if (const std::optional<SessionDescription> rows =
                DescribeSession(SessionHeader(index), *m_survey->Pairs()[index].Run)) {
            for (std::size_t row = 0; row < rows->size(); ++row)
                m_description.SetItemText(static_cast<int>(row), 1, (*rows)[row]);
        }
        m_description.EnableWindow(TRUE);
        m_profileCombo.SelectProfile(m_choices->ProfileIds[index]);
        m_outputNameEdit.SetWindowText(m_choices->Names[index]);
        m_outputNameEdit.EnableWindow(TRUE);
        m_browseOutputButton.EnableWindow(TRUE);
        SetTextCheckKind(BS_AUTOCHECKBOX);
        m_textCheck.SetCheck(m_choices->TextFlags[index] ? BST_CHECKED : BST_UNCHECKED);
        return;
    }
    // A multiple selection gets no description and no name editing. The combo shows the profile
    // the selected sessions share, and the text box becomes three-state. For example, flags {1,1}
    // give checked, while {0,1} give indeterminate.
    ClearDescription();
    const SessionSelectionSummary summary =
        SummarizeSelection(selected, m_choices->ProfileIds.data(), m_choices->TextFlags.data());
    m_profileCombo.SelectProfile(summary.CommonProfileId);
    m_outputNameEdit.SetWindowText("");
    m_outputNameEdit.EnableWindow(FALSE);
    m_browseOutputButton.EnableWindow(FALSE);
    SetTextCheckKind(BS_AUTO3STATE);
    m_textCheck.SetCheck(!summary.CommonTextFlag   ? BST_INDETERMINATE
                         : *summary.CommonTextFlag ? BST_CHECKED
                                                   : BST_UNCHECKED);
}

void CConvertFileDialog::SetTextCheckKind(DWORD kind) {
    // A new style would also enable or disable the box by its WS_DISABLED bit.
    const BOOL enabled = m_textCheck.IsWindowEnabled();
    // BS_TYPEMASK clears the old button type before the new kind is set.
    m_textCheck.SetStyle((m_textCheck.GetStyle() & ~BS_TYPEMASK) | kind);
    m_textCheck.EnableWindow(enabled);
}

LRESULT CConvertFileDialog::OnButtonClicked(WPARAM id, LPARAM) {
    if (!ControlsExist())
        return 0;
    // The wParam of this notification carries the id of the button that was clicked.
    switch (static_cast<int>(id)) {
    case IDC_CONVERT_OPEN_FILE:
        ChooseDataFile();
        break;
    case IDC_CONVERT_START:
        StartOrStopConversion();
        break;
    case IDC_CONVERT_PROFILES:
        ManageProfiles();
        break;
    case IDC_CONVERT_BROWSE_OUTPUT:
        ChooseOutputFile();
        break;
    case IDC_CONVERT_OUTPUT_FOLDER:
        ChooseOutputFolder();
        break;
    case IDC_CONVERT_TO_TEXT:
        ApplyTextFlag();
        break;
    case IDC_CONVERT_CLOSE:
        EndIfIdle();
        break;
    default:
        break;
    }
    return 0;
}

// The combo reads the profile list while it shows it, so it lets go of the list before the list goes; the
// sessions keep their profile ids, and one whose profile was deleted shows the empty item.
void CConvertFileDialog::ManageProfiles() {
    m_profileCombo.SetProfiles(nullptr, 0);
    m_profiles.clear();
    // The dialog is modal, so the profile list is reloaded only after the user closes it.
    CProfileDialog dialog(this, m_profileSheet);
    dialog.DoModal();
    LoadProfiles();
    m_profileCombo.SetProfiles(m_profiles.data(), static_cast<int>(m_profiles.size()));
    // This re-selects the current session's profile in the reloaded list.
    ShowSelection();
}

void CConvertFileDialog::ChooseDataFile() {
    const std::optional<std::string> path = CurrentConvertFileChoosers().DataFile(*this, m_cardFolder);
    if (!path)
        return;
    // The next file choice starts in this file's folder.
    m_cardFolder = FolderOfFile(*path);
    OpenDataFile(*path);
}

void CConvertFileDialog::ChooseOutputFile() {
    const std::vector<int> selected = m_sessionList.GetSelItems();
    // An output file belongs to exactly one session. With none or several selected, the dialog
    // only beeps.
    if (!HasSurvey() || selected.size() != 1) {
        platform::Shell().Beep();
        return;
    }
    const int index = selected.front();
    const std::optional<std::string> path = CurrentConvertFileChoosers().OutputFile(
        *this, m_choices->Names[index], m_choices->TextFlags[index] != 0);
    if (!path)
        return;
    m_choices->Names[index] = *path;
    // ShowSelection repaints the name edit with the stored path.
    ShowSelection();
}

void CConvertFileDialog::ChooseOutputFolder() {
    const std::optional<std::string> chosen =
        CurrentConvertFileChoosers().OutputFolder(*this, g_strDefaultDataFilePath);
    if (!chosen)
        return;
    // A trailing separator lets MovedToFolder append each file name directly.
    const std::string folder = FolderWithSeparator(*chosen);
    // Every session's name moves to the new folder, not only the selected ones.
    for (int i = 0; i < SessionCount(); ++i)
        m_choices->Names[i] = MovedToFolder(m_choices->Names[i], folder);
    // A failed save is reported, but the folder still applies for the rest of this run.
    if (!WriteDefaultDataFilePath(folder))
        ReportUnsavedFolder(folder);
    // Later folder choosers start here, and later surveys derive default names from this folder.
    g_strDefaultDataFilePath = folder;
    ShowSelection();
}

void CConvertFileDialog::ApplyTextFlag() {
    if (!HasSurvey())
        return;
    // Both checked and indeterminate map to 1.
    const std::int32_t flag = m_textCheck.GetCheck() == BST_UNCHECKED ? 0 : 1;
    const std::vector<int> selected = m_sessionList.GetSelItems();
    for (const int index : selected) {
        m_choices->TextFlags[index] = flag;
        // The extension is swapped to match the chosen output form.
        m_choices->Names[index] = WithConversionExtension(m_choices->Names[index], flag != 0);
    }
    // With several sessions selected, the name edit stays empty.
    if (selected.size() == 1)
        m_outputNameEdit.SetWindowText(m_choices->Names[selected.front()]);
}

LRESULT CConvertFileDialog::OnEditChange(WPARAM id, LPARAM) {
    if (!ControlsExist() || !HasSurvey() || static_cast<int>(id) != IDC_CONVERT_OUTPUT_NAME)
        return 0;
    // A name typed for the one session selected is that session's output file.
    const std::vector<int> selected = m_sessionList.GetSelItems();
    // Text from a disabled edit is not stored, such as the empty text left during a multiple
    // selection.
    if (selected.size() == 1 && m_outputNameEdit.IsWindowEnabled())
        m_choices->Names[selected.front()] = m_outputNameEdit.GetWindowText();
    return 0;
}

LRESULT CConvertFileDialog::OnComboSelChange(WPARAM id, LPARAM) {
    if (!ControlsExist() || !HasSurvey() || static_cast<int>(id) != IDC_CONVERT_PROFILE)
        return 0;
    const std::int32_t profileId = m_profileCombo.GetSelectedProfile();
    // The chosen profile applies to every selected session.
    for (const int index : m_sessionList.GetSelItems())
        m_choices->ProfileIds[index] = profileId;
    return 0;
}

LRESULT CConvertFileDialog::OnListSelChange(WPARAM id, LPARAM) {
    if (ControlsExist() && static_cast<int>(id) == IDC_CONVERT_SESSIONS)
        ShowSelection();
    return 0;
}

LRESULT CConvertFileDialog::OnListRightButtonDown(WPARAM id, LPARAM point) {
    if (!ControlsExist() || static_cast<int>(id) != IDC_CONVERT_SESSIONS || !point || !m_popup.HasMenu())
        return 0;
    // lParam carries a pointer to the click point, and the point is copied before the menu runs.
    const CPoint at = *reinterpret_cast<const CPoint*>(point);
    m_popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
    return 0;
}

// The key's message tells no modifier: the keyboard's state as of the key being handled says whether Ctrl is
// down.
LRESULT CConvertFileDialog::OnListKeyDown(WPARAM id, LPARAM virtualKey) {
    if (!ControlsExist() || static_cast<int>(id) != IDC_CONVERT_SESSIONS || virtualKey != 'A' ||
        !QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier))
        return 0;
    const int count = m_sessionList.GetCount();
    if (count <= 0)
        return 0;
    // Ctrl+A toggles the selection. With everything selected it narrows to the first row;
    // otherwise it selects all rows.
    if (m_sessionList.GetSelCount() == count) {
        m_sessionList.SetSel(-1, FALSE);
        m_sessionList.SetSel(0);
    } else {
        m_sessionList.SetSel(-1);
    }
    ShowSelection();
    return 0;
}

void CConvertFileDialog::OnSelectAll() {
    if (!ControlsExist() || m_sessionList.GetCount() <= 0)
        return;
    m_sessionList.SetSel(-1);
    ShowSelection();
}

void CConvertFileDialog::OnClearSelection() {
    if (!ControlsExist() || m_sessionList.GetCount() <= 0)
        return;
    // Clearing keeps the first row selected, so ShowSelection still has a session to show.
    m_sessionList.SetSel(-1, FALSE);
    m_sessionList.SetSel(0);
    ShowSelection();
}

LRESULT CConvertFileDialog::OnStatusText(WPARAM, LPARAM text) {
    if (ControlsExist() && text)
        m_statusEdit.SetWindowText(reinterpret_cast<const char*>(text));
    return 0;
}

void CConvertFileDialog::EndIfIdle() {
    // Closing is refused only while a running flag and its worker's own state both say it is
    // running.
    if ((IsSurveying() && m_surveyWorker.IsRunning()) || (m_converting && m_conversionWorker.IsRunning())) {
        AfxMessageBox("Дождитесь окончания операции", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (ControlsExist())
        m_profileCombo.SetProfiles(nullptr, 0);
    m_profiles.clear();
    FreeDataFile();
    m_ended = true;
    EndDialog(IDOK);
}
