/*
 * Edits the paths page's settings straight into the caller's record. A drive picked in the combo
 * box is written at once. A folder picked through the chooser is written with a closing "/" and
 * shown in the edit. A folder typed into the edit waits for StoreTypedFolder, which the dialog
 * calls on apply. CanAct guards every handler, so a page without its record or controls does
 * nothing, and StoreTypedFolder then returns true.
 */
#include "tools/UserSettingPage1.h"

#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/TextFormat.h"
#include "platform/ui/FolderChooser.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/UserSettings.h"

#include <array>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The chooser's buffer, as large as the longest path the settings file keeps.
constexpr int kFolderBufferSize = 998;

// The data folder is kept with a "/" at its end, so that file names are appended to it as they are.
std::string WithClosingSlash(std::string folder) {
    // "D:/Data" becomes "D:/Data/", "D:/Data/" stays as it is, and an empty folder becomes "/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

CUserSettingPage1::CUserSettingPage1(UserSettings* settings, CWnd* parent)
    : CDialog(IDD_USER_SETTING_PAGE1, parent), m_settings(settings) {}

const MessageMap* CUserSettingPage1::ThisMessageMap() {
    using Self = CUserSettingPage1;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_COMBO_BOX_SELCHANGE, &Self::OnComboSelChange>(),
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CUserSettingPage1::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_USER_SETTING_CARD_DRIVE, m_driveCombo);
    DDX_Control(pDX, IDC_USER_SETTING_DATA_FOLDER, m_folderEdit);
    DDX_Control(pDX, IDC_USER_SETTING_BROWSE, m_browseButton);
}

bool CUserSettingPage1::CanAct() const {
    return m_settings && m_driveCombo.HasWindow() && m_folderEdit.HasWindow() && m_browseButton.HasWindow();
}

BOOL CUserSettingPage1::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!CanAct())
        return TRUE;
    // A drive the record names that is not listed now leaves the empty item selected, and the record as
    // it is until the user picks a drive.
    m_driveCombo.InitItems();
    // An empty drive name selects nothing and leaves the combo box as InitItems left it.
    if (!m_settings->FlashCardDriveName.empty())
        m_driveCombo.SelectDrive(m_settings->FlashCardDriveName);
    // The edit starts equal to the record, so StoreTypedFolder finds nothing to do unless the user
    // types.
    m_folderEdit.SetWindowText(m_settings->DefaultDataFilePath);
    SetActiveToolTip(m_driveCombo, "Путь к карте памяти");
    SetActiveToolTip(m_folderEdit, "Путь к файлам данных и сессий");
    SetActiveToolTip(m_browseButton, "Путь к файлам данных и сессий");
    return TRUE;
}

LRESULT CUserSettingPage1::OnComboSelChange(WPARAM id, LPARAM) {
    // The combo messages of other controls are ignored.
    if (CanAct() && static_cast<int>(id) == IDC_USER_SETTING_CARD_DRIVE)
        m_settings->FlashCardDriveName = m_driveCombo.GetDrive();
    return 0;
}

LRESULT CUserSettingPage1::OnButtonClicked(WPARAM id, LPARAM) {
    if (CanAct() && static_cast<int>(id) == IDC_USER_SETTING_BROWSE)
        BrowseDataFolder();
    return 0;
}

void CUserSettingPage1::BrowseDataFolder() {
    // The buffer starts zeroed; when the chooser is cancelled it returns false and the record
    // stays as it was.
    std::array<char, kFolderBufferSize> folder{};
    if (!platform::BrowseForFolder(this, m_settings->DefaultDataFilePath.c_str(), folder.data(),
                                   static_cast<int>(folder.size())))
        return;
    // The chosen text ends at the first zero in the buffer.
    const std::string path = WithClosingSlash(folder.data());
    // The record and the edit get the same text, so a later StoreTypedFolder sees no change.
    m_settings->DefaultDataFilePath = path;
    m_folderEdit.SetWindowText(path);
}

bool CUserSettingPage1::StoreTypedFolder() {
    if (!CanAct())
        return true;
    const std::string typed = m_folderEdit.GetWindowText();
    // The comparison is of text: a typed "D:/Data" against a record of "D:/Data/" goes on to the
    // check and is stored as "D:/Data/".
    if (typed == m_settings->DefaultDataFilePath)
        return true;
    // The error_code form reports a missing or unreadable path as false instead of throwing; an
    // empty edit is refused the same way.
    std::error_code error;
    if (!std::filesystem::is_directory(typed, error)) {
        // The two '"' arguments put the folder between quotation marks in the message.
        AfxMessageBox(
            FormatText("Папка %c%s%c не существует. Укажите существующую папку", '"', typed.c_str(), '"'),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_settings->DefaultDataFilePath = WithClosingSlash(typed);
    return true;
}
