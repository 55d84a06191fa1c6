/*
 * Formats a removable card and then writes the card data file onto it. The drive list comes from
 * the platform's removable volumes, the layout fields are read into a CardFileLayout whose data
 * ring size is shown again after each change, and the start button formats the chosen volume on
 * the GUI thread before a worker writes data.rgd, reporting range, position, log lines and its end
 * by message. g_bStopFormat is the stop flag shared with the writer, and m_formatting, set from a
 * successful start until UM_FORMAT_DONE, keeps the dialog from closing. Values the dialog writes
 * into its own edits go through m_ownUpdate so that their change messages are ignored.
 */
#include "card/ui/MMCFormatDialog.h"

#include "card/CardFileJob.h"
#include "card/CardVolumeFormat.h"
#include "card/DataFileWriteAccess.h"
#include "card/VolumeEject.h"
#include "card/ui/ConvertOutputNames.h"
#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "platform/core/VolumeService.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/settings/ProgramGlobals.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <new>

namespace {

constexpr const char* kStartText = "Начать";
constexpr const char* kStopText = "Остановить";
// The column order fixes the cell indexes ShowDrive writes: 0 the mount point, 1 total bytes, 2
// bytes free for the user.
constexpr const char* kDriveColumns[] = {"Volume", "Total Size, Byte", "Free Space, Byte"};
// Room beside a cell's text.
constexpr int kCellPadding = 16;

// The busy cursor over the whole program while the card is formatted or released, which blocks the window.
class BusyCursor {
public:
    // Override cursors stack, so each construction must be matched by exactly one restore; copying
    // is deleted so that no second object restores the same override.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

void ShowError(const char* text) {
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

// Whole decimal byte counts rather than rounded units, so a 64-bit size shows every digit.
std::string ByteCount(std::uint64_t bytes) {
    return FormatText("%llu", static_cast<unsigned long long>(bytes));
}

} // namespace

MMCFormatDialog::MMCFormatDialog(CWnd* parent) : CDialog(IDD_MMC_FORMAT_DIALOG, parent) {
    // The stop flag is global and read by the writer thread; it is cleared before any run of this
    // dialog.
    g_bStopFormat = 0;
}

MMCFormatDialog::~MMCFormatDialog() = default;

const MessageMap* MMCFormatDialog::ThisMessageMap() {
    using Self = MMCFormatDialog;
    // Korv controls report clicks, edits and list selection through registered messages; the
    // writer's progress, log text and end arrive as the UM_ messages.
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
        OnRegisteredMessage<&UWM_KORV_EDIT_CHANGE, &Self::OnEditChange>(),
        OnRegisteredMessage<&UWM_KORV_LIST_CTRL_SELCHANGE, &Self::OnListSelChange>(),
        OnMessage<UM_PROGRESS_RANGE, &Self::OnProgressRange>(),
        OnMessage<UM_PROGRESS_POS, &Self::OnProgressPos>(),
        OnMessage<UM_STATUS_TEXT, &Self::OnStatusText>(),
        OnMessage<UM_FORMAT_DONE, &Self::OnFormatDone>(),
    };
    // Messages not in this table fall through to CDialog's map.
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void MMCFormatDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORMAT_DRIVES, m_driveList);
    DDX_Control(pDX, IDC_FORMAT_EJECT, m_ejectButton);
    DDX_Control(pDX, IDC_FORMAT_REFRESH, m_refreshButton);
    DDX_Control(pDX, IDC_FORMAT_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_FORMAT_LOG, m_log);
    DDX_Control(pDX, IDC_FORMAT_FILE_SIZE, m_fileSizeEdit);
    DDX_Control(pDX, IDC_FORMAT_FILE_SIZE_SPIN, m_fileSizeSpin);
    DDX_Control(pDX, IDC_FORMAT_BAT_ENABLE, m_batCheck);
    DDX_Control(pDX, IDC_FORMAT_BAT_SIZE, m_batSizeEdit);
    DDX_Control(pDX, IDC_FORMAT_BAT_SIZE_SPIN, m_batSizeSpin);
    DDX_Control(pDX, IDC_FORMAT_SESSIONS_100, m_sessions100);
    DDX_Control(pDX, IDC_FORMAT_SESSIONS_500, m_sessions500);
    DDX_Control(pDX, IDC_FORMAT_SESSIONS_1000, m_sessions1000);
    DDX_Control(pDX, IDC_FORMAT_EXT_ENABLE, m_extCheck);
    DDX_Control(pDX, IDC_FORMAT_EXT_SIZE, m_extSizeEdit);
    DDX_Control(pDX, IDC_FORMAT_EXT_SIZE_SPIN, m_extSizeSpin);
    DDX_Control(pDX, IDC_FORMAT_DAT_SIZE, m_datSizeEdit);
    DDX_Control(pDX, IDC_FORMAT_START, m_startButton);
    DDX_Control(pDX, IDC_FORMAT_CLOSE, m_closeButton);
}

bool MMCFormatDialog::ControlsExist() const {
    const CWnd* controls[] = {&m_driveList,    &m_ejectButton,  &m_refreshButton, &m_progress,
                              &m_log,          &m_fileSizeEdit, &m_fileSizeSpin,  &m_batCheck,
                              &m_batSizeEdit,  &m_batSizeSpin,  &m_sessions100,   &m_sessions500,
                              &m_sessions1000, &m_extCheck,     &m_extSizeEdit,   &m_extSizeSpin,
                              &m_datSizeEdit,  &m_startButton,  &m_closeButton};
    // Each handler checks this first, so a message arriving while any control has no window does
    // nothing.
    return std::ranges::all_of(controls, [](const CWnd* control) { return control->HasWindow(); });
}

BOOL MMCFormatDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // Without all its controls the dialog sets nothing up.
    if (!ControlsExist())
        return TRUE;
    SetUpToolTips();
    SetUpDriveColumns();
    // Zero goes in through WriteValue so that the edits' change messages count as the dialog's
    // own.
    for (CKorvUIEdit* edit :
         std::initializer_list<CKorvUIEdit*>{&m_fileSizeEdit, &m_batSizeEdit, &m_extSizeEdit, &m_datSizeEdit})
        WriteValue(*edit, 0);
    m_sessions100.SetCheck(BST_CHECKED);
    // The section sizes start disabled; EnableSection enables them when their box is checked.
    for (CWnd* sectionSize :
         std::initializer_list<CWnd*>{&m_batSizeEdit, &m_batSizeSpin, &m_extSizeEdit, &m_extSizeSpin})
        sectionSize->EnableWindow(FALSE);
    // Order matters: the drive list selects row 0, the file size is offered for that drive, then
    // the data ring is computed from that size.
    ListDrives();
    TakeFileSizeFromDrive();
    ShowDataRing();
    return TRUE;
}

void MMCFormatDialog::OnOK() {
    // Enter and Escape both go through EndIfIdle, so neither ends the dialog while the writer
    // runs.
    EndIfIdle();
}

void MMCFormatDialog::OnCancel() {
    EndIfIdle();
}

void MMCFormatDialog::SetUpToolTips() {
    SetActiveToolTip(m_driveList, "Список устройств");
    SetActiveToolTip(m_fileSizeEdit, "Размер файла");
    SetActiveToolTip(m_batCheck, "Использовать секцию BAT");
    SetActiveToolTip(m_batSizeEdit, "Размер секции BAT");
    SetActiveToolTip(m_sessions100, "Максимальный размер секции SHT - 100 сессий");
    SetActiveToolTip(m_sessions500, "Максимальный размер секции SHT - 500 сессий");
    SetActiveToolTip(m_sessions1000, "Максимальный размер секции SHT - 1000 сессий");
    SetActiveToolTip(m_extCheck, "Использовать секцию EXT");
    SetActiveToolTip(m_extSizeEdit, "Размер секции EXT");
    SetActiveToolTip(m_datSizeEdit, "Размер секции DAT");
    SetActiveToolTip(m_startButton, "Начать форматирование");
    SetActiveToolTip(m_closeButton, "Закрыть диалог");
    SetActiveToolTip(m_ejectButton, "Извлечь устройство");
    SetActiveToolTip(m_refreshButton, "Обновить список устройств");
}

void MMCFormatDialog::SetUpDriveColumns() {
    // Columns already present mean the list is set up; returning keeps a second call from adding
    // them twice.
    if (m_driveList.GetColumnCount() > 0)
        return;
    m_driveList.SetExtendedStyle(m_driveList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    for (int column = 0; column < static_cast<int>(std::size(kDriveColumns)); ++column)
        m_driveList.InsertColumn(column, kDriveColumns[column]);
    FitDriveColumns();
}

void MMCFormatDialog::FitDriveColumns() {
    const QFontMetrics metrics = m_driveList.fontMetrics();
    const auto widthOf = [&](const std::string& text) {
        return metrics.horizontalAdvance(QString::fromStdString(text)) + kCellPadding;
    };
    // Each column becomes as wide as its widest cell or header text plus kCellPadding, which is
    // why it is refit after the rows change.
    for (int column = 0; column < static_cast<int>(std::size(kDriveColumns)); ++column) {
        int width = widthOf(kDriveColumns[column]);
        for (int row = 0; row < m_driveList.GetItemCount(); ++row)
            width = std::max(width, widthOf(m_driveList.GetItemText(row, column)));
        m_driveList.SetColumnWidth(column, width);
    }
}

void MMCFormatDialog::ListDrives() {
    // m_drives and the list rows are kept index for index: row n shows m_drives[n], which
    // SelectedRow and ShowDrive rely on.
    m_drives.clear();
    m_driveList.DeleteAllItems();
    for (const platform::RemovableVolume& volume : platform::Volumes().RemovableVolumes()) {
        m_drives.push_back({volume.mountPoint, volume.space.total, volume.space.freeForUser});
        const int row = static_cast<int>(m_drives.size()) - 1;
        m_driveList.InsertItem(row, volume.mountPoint);
        ShowDrive(row);
    }
    // The first volume is selected so the size fields have a drive to work from; with no volumes,
    // SelectedRow gives -1 and they show 0.
    if (!m_drives.empty())
        m_driveList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    FitDriveColumns();
}

void MMCFormatDialog::ShowDrive(int row) {
    const Drive& drive = m_drives[static_cast<std::size_t>(row)];
    m_driveList.SetItemText(row, 0, drive.Root);
    m_driveList.SetItemText(row, 1, ByteCount(drive.TotalBytes));
    m_driveList.SetItemText(row, 2, ByteCount(drive.FreeBytes));
}

int MMCFormatDialog::SelectedRow() const {
    const int row = m_driveList.GetNextItem(-1, LVNI_SELECTED);
    // Gives -1 for no selection or a row beyond m_drives, so callers may index m_drives once row
    // is at least 0.
    return row >= 0 && row < static_cast<int>(m_drives.size()) ? row : -1;
}

void MMCFormatDialog::TakeFileSizeFromDrive() {
    const int row = SelectedRow();
    // With no drive the offered size is 0; otherwise OfferedFileMegabytes derives it from the
    // drive's total bytes.
    WriteValue(m_fileSizeEdit,
               row < 0 ? 0 : OfferedFileMegabytes(m_drives[static_cast<std::size_t>(row)].TotalBytes));
}

// Every field holds a 32-bit count: a negative one that the spin buttons may leave counts as a huge one,
// which no card file fits.
CardFileLayout MMCFormatDialog::Layout() const {
    CardFileLayout layout;
    layout.FileMegabytes = static_cast<std::uint32_t>(m_fileSizeEdit.GetValue());
    layout.BatEnabled = m_batCheck.GetCheck() == BST_CHECKED;
    layout.BatPages = static_cast<std::uint32_t>(m_batSizeEdit.GetValue());
    // The radio buttons are read largest first; if none is checked the table holds 100 sessions.
    layout.Sessions = m_sessions1000.GetCheck() == BST_CHECKED  ? SessionTableSize::Sessions1000
                      : m_sessions500.GetCheck() == BST_CHECKED ? SessionTableSize::Sessions500
                                                                : SessionTableSize::Sessions100;
    layout.ExtEnabled = m_extCheck.GetCheck() == BST_CHECKED;
    layout.ExtPages = static_cast<std::uint32_t>(m_extSizeEdit.GetValue());
    return layout;
}

void MMCFormatDialog::ShowDataRing() {
    const int row = SelectedRow();
    if (row < 0) {
        WriteValue(m_datSizeEdit, 0);
        return;
    }
    const std::uint64_t total = m_drives[static_cast<std::size_t>(row)].TotalBytes;
    // When the chosen size doesn't fit the drive, FileMegabytesCut gives a smaller one: the user
    // is warned and the field rewritten, so Layout is read again and the ring uses the cut size.
    if (const std::optional<std::uint32_t> cut = FileMegabytesCut(Layout().FileMegabytes, total)) {
        AfxMessageBox(FileSizeCutWarning(*cut), MB_OK | MB_ICONWARNING);
        WriteValue(m_fileSizeEdit, *cut);
    }
    WriteValue(m_datSizeEdit, DataRingPages(Layout()));
}

void MMCFormatDialog::WriteValue(CKorvUIEdit& edit, std::uint32_t value) {
    // m_ownUpdate marks this write as the dialog's own, so OnEditChange skips the change it causes
    // and ShowDataRing is not re-entered from within itself.
    m_ownUpdate.Write([&] { edit.SetWindowText(FormatText("%u", value)); });
}

void MMCFormatDialog::EnableSection(CKorvButton& box, CKorvUIEditWithSpin& size, CKorvSpinButtonCtrl& spin) {
    CardFileLayout layout = Layout();
    const bool enabled = box.GetCheck() == BST_CHECKED;
    if (&box == &m_batCheck)
        layout.EnableBat(enabled);
    else
        layout.EnableExt(enabled);
    size.EnableWindow(enabled ? TRUE : FALSE);
    spin.EnableWindow(enabled ? TRUE : FALSE);
    // The page count shown is the one the layout holds after EnableBat or EnableExt has set it for
    // the section's new state; the ring is then recomputed.
    WriteValue(size, &box == &m_batCheck ? layout.BatPages : layout.ExtPages);
    ShowDataRing();
}

void MMCFormatDialog::Log(const char* line) {
    m_log.AddString(line);
    // The log is scrolled after each line so the newest stays in view.
    m_log.scrollToBottom();
}

LRESULT MMCFormatDialog::OnButtonClicked(WPARAM id, LPARAM) {
    if (!ControlsExist())
        return 0;
    switch (static_cast<int>(id)) {
    case IDC_FORMAT_BAT_ENABLE:
        EnableSection(m_batCheck, m_batSizeEdit, m_batSizeSpin);
        break;
    case IDC_FORMAT_EXT_ENABLE:
        EnableSection(m_extCheck, m_extSizeEdit, m_extSizeSpin);
        break;
    case IDC_FORMAT_SESSIONS_100:
    case IDC_FORMAT_SESSIONS_500:
    case IDC_FORMAT_SESSIONS_1000:
        ShowDataRing();
        break;
    case IDC_FORMAT_START:
        StartOrStopFormatting();
        break;
    case IDC_FORMAT_CLOSE:
        EndIfIdle();
        break;
    case IDC_FORMAT_EJECT:
        EjectDrive();
        break;
    // Refresh reruns the setup sequence of OnInitDialog: list the drives, offer the file size,
    // show the data ring.
    case IDC_FORMAT_REFRESH:
        ListDrives();
        TakeFileSizeFromDrive();
        ShowDataRing();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT MMCFormatDialog::OnEditChange(WPARAM id, LPARAM) {
    // Changes made by WriteValue are skipped; only the user's edits of the three size fields
    // recompute the ring, since the DAT size is output only.
    if (m_ownUpdate.IsOwn() || !ControlsExist())
        return 0;
    if (id == IDC_FORMAT_FILE_SIZE || id == IDC_FORMAT_BAT_SIZE || id == IDC_FORMAT_EXT_SIZE)
        ShowDataRing();
    return 0;
}

LRESULT MMCFormatDialog::OnListSelChange(WPARAM id, LPARAM) {
    if (ControlsExist() && id == IDC_FORMAT_DRIVES)
        ShowDataRing();
    return 0;
}

void MMCFormatDialog::StartOrStopFormatting() {
    const int row = SelectedRow();
    if (row < 0) {
        ShowError("Укажите устройство");
        return;
    }
    // While a run is going the button reads kStopText; pressing it only raises the stop flag, and
    // the run ends through UM_FORMAT_DONE.
    if (m_startButton.GetWindowText() != kStartText) {
        g_bStopFormat = 1;
        return;
    }
    g_bStopFormat = 0;
    const Drive& drive = m_drives[static_cast<std::size_t>(row)];
    // CardFileJob checks the layout against the drive's total before anything is destroyed; no job
    // means the section sizes cannot be laid out.
    std::optional<CreateDataFileJob> job =
        CardFileJob(Layout(), drive.TotalBytes, CardDataFilePath(drive.Root));
    if (!job) {
        ShowError("Неверно заданы размеры секций");
        return;
    }
    // Write access is tested before formatting, so a write-protected card is not formatted.
    if (!CanWriteDataFile(job->Path)) {
        ShowError("Нет доступа к устройству. Снимите защиту от записи.");
        return;
    }
    Log("Format...");
    // FormatDrive returns false both when the user declines and when formatting fails; in the
    // second case its own error box comes first.
    if (!FormatDrive(row)) {
        ShowError("Прервано пользователем");
        Log("Abort...");
        return;
    }
    Log("Ok");
    // The fresh file system is mounted again, perhaps elsewhere, and its space is what the file must fit.
    const Drive& formatted = m_drives[static_cast<std::size_t>(row)];
    // Free space after formatting must exceed the file's size; an exact fit is refused too.
    if (job->FileBytes >= formatted.FreeBytes) {
        ShowError("Неверно заданы размеры секций");
        Log("Error...");
        return;
    }
    // The path is rebuilt from the mount point the formatted volume now has, not the one the job
    // was made with.
    job->Path = CardDataFilePath(formatted.Root);
    job->Dialog = this;
    StartWriter(std::move(*job));
}

bool MMCFormatDialog::FormatDrive(int row) {
    Drive& drive = m_drives[static_cast<std::size_t>(row)];
    const std::string question = FormatText(
        "Все данные на карте памяти %s будут уничтожены. Форматировать карту?", drive.Root.c_str());
    // Any answer but Yes leaves the card untouched.
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // The busy cursor lives only inside the lambda, so it is restored before any message box
    // below.
    const platform::VolumeResult<platform::RemovableVolume> formatted = [&] {
        const BusyCursor busy;
        return FormatCardVolume(platform::Volumes(), drive.Root);
    }();
    // The system's own format dialog told its failure before it returned; the user learns why here.
    if (!formatted.Succeeded()) {
        ShowError(formatted.Error().c_str());
        return false;
    }
    // The row takes the formatted volume's mount point and space, which StartOrStopFormatting then
    // reads through the same row.
    drive = {formatted.Value().mountPoint, formatted.Value().space.total,
             formatted.Value().space.freeForUser};
    ShowDrive(row);
    FitDriveColumns();
    return true;
}

void MMCFormatDialog::StartWriter(CreateDataFileJob job) {
    std::unique_ptr<CreateDataFileJob> owned;
    try {
        // The job is moved to the heap so the worker can own it; an allocation failure is reported
        // as a format error with the controls left as they were.
        owned = std::make_unique<CreateDataFileJob>(std::move(job));
    } catch (const std::bad_alloc&) {
        ShowError("Ошибка во время форматирования");
        Log("Error...");
        return;
    }
    EnableControls(FALSE);
    m_startButton.SetWindowText(kStopText);
    // The previous writer has sent its final message and has nothing left to send.
    m_worker.Join();
    m_formatting = m_worker.Start(CreateDataFileThread, std::move(owned));
    // Controls were disabled and the button relabelled before Start; a failed start puts both back
    // and logs the error.
    if (!m_formatting) {
        EnableControls(TRUE);
        m_startButton.SetWindowText(kStartText);
        ShowError("Ошибка во время форматирования");
        Log("Error...");
    }
}

void MMCFormatDialog::EnableControls(BOOL enable) {
    // The data size edit, start button, log and progress bar are not in this list, so their state
    // doesn't change here.
    for (CWnd* control : std::initializer_list<CWnd*>{
             &m_driveList, &m_fileSizeEdit, &m_fileSizeSpin, &m_batCheck, &m_extCheck, &m_sessions100,
             &m_sessions500, &m_sessions1000, &m_closeButton, &m_ejectButton, &m_refreshButton})
        control->EnableWindow(enable);
    // A section's size edit and spin are enabled only when enabling and its box is checked.
    const BOOL bat = enable && m_batCheck.GetCheck() == BST_CHECKED ? TRUE : FALSE;
    const BOOL ext = enable && m_extCheck.GetCheck() == BST_CHECKED ? TRUE : FALSE;
    m_batSizeEdit.EnableWindow(bat);
    m_batSizeSpin.EnableWindow(bat);
    m_extSizeEdit.EnableWindow(ext);
    m_extSizeSpin.EnableWindow(ext);
}

LRESULT MMCFormatDialog::OnFormatDone(WPARAM, LPARAM result) {
    // Cleared before the controls check, so the dialog can close even when its controls are gone.
    m_formatting = false;
    if (!ControlsExist())
        return 0;
    // kFormatDone and kFormatStopped get their own messages; any other result is reported as a
    // format error.
    if (result == kFormatDone)
        AfxMessageBox("форматирование завершено", MB_OK);
    else if (result == kFormatStopped)
        ShowError("Прервано пользователем");
    else
        ShowError("Ошибка во время форматирования");
    EnableControls(TRUE);
    m_startButton.SetWindowText(kStartText);
    // The volumes are listed again after a run, so the rows show their space as read now.
    ListDrives();
    TakeFileSizeFromDrive();
    ShowDataRing();
    return 0;
}

LRESULT MMCFormatDialog::OnProgressRange(WPARAM upper, LPARAM) {
    if (ControlsExist())
        m_progress.SetRange32(0, static_cast<int>(upper));
    return 0;
}

LRESULT MMCFormatDialog::OnProgressPos(WPARAM position, LPARAM) {
    if (ControlsExist())
        m_progress.SetPos(static_cast<int>(position));
    return 0;
}

LRESULT MMCFormatDialog::OnStatusText(WPARAM, LPARAM text) {
    // A null text pointer is ignored.
    if (ControlsExist() && text)
        Log(reinterpret_cast<const char*>(text));
    return 0;
}

void MMCFormatDialog::EjectDrive() {
    const int row = SelectedRow();
    if (row < 0) {
        ShowError("Укажите устройство");
        return;
    }
    const int released = [&] {
        const BusyCursor busy;
        // A nonzero result means the volume was released; the list is then rebuilt to show the
        // volumes present now.
        return EjectRemovableVolume(platform::Volumes(), m_drives[static_cast<std::size_t>(row)].Root);
    }();
    if (!released) {
        ShowError("Устройство не может быть безопасно извлечено. Попробуйте через некоторое время.");
        return;
    }
    AfxMessageBox("Устройство может быть безопасно извлечено", MB_OK);
    ListDrives();
    TakeFileSizeFromDrive();
    ShowDataRing();
}

void MMCFormatDialog::EndIfIdle() {
    // Reached from OK, Cancel and the close button; while m_formatting is set it only tells the
    // user that formatting is running, and the dialog always ends with IDOK.
    if (m_formatting) {
        AfxMessageBox("Выполняется форматирование", MB_OK);
        return;
    }
    EndDialog(IDOK);
}
