/*
 * Runs the profile management dialog, in which each button works on the profile list as the
 * database holds it now, not on anything the dialog remembers. Each action reads the list again
 * and maps the selected line to the profile at the same position. It then acts through the
 * database functions and the injected sheet runner. Create and copy share EditAndAddProfile, which
 * shows the sheet again until the record is added, written over a profile of the same name, or
 * given up; properties saves straight over the selected profile. Each action that shows the sheet
 * or deletes ends by refilling the list, so its lines keep the database's order that
 * SelectedProfile relies on.
 */
#include "card/ui/ProfileDialog.h"

#include "card/ProfileDatabase.h"
#include "card/ui/DatabaseWriteFailure.h"
#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/settings/ProgramGlobals.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace {

// Every profile in the database's order; empty when there is none, nothing when the list cannot be read.
std::optional<std::vector<ProfileListItem>> ReadProfiles() {
    // A count of zero or less counts as an empty database, not as a failure; only a failed list
    // read gives nothing.
    const int count = GetProfileCount(g_strDatabasePath);
    if (count <= 0)
        return std::vector<ProfileListItem>{};
    // Sized to the count so GetProfileList can fill count items in place.
    std::vector<ProfileListItem> profiles(static_cast<std::size_t>(count));
    if (!GetProfileList(g_strDatabasePath, profiles.data(), count))
        return std::nullopt;
    return profiles;
}

// The modules the analog page offers; none when there are none or they cannot be read.
std::vector<ModuleRecord> ReadModules() {
    // Unlike ReadProfiles, a failed read here becomes an empty list, so the analog page simply
    // offers no modules.
    const int count = GetModuleCount(g_strDatabasePath);
    if (count <= 0)
        return {};
    std::vector<ModuleRecord> modules(static_cast<std::size_t>(count));
    if (!GetModuleList(g_strDatabasePath, modules.data(), count))
        return {};
    return modules;
}

// The first listed profile named exactly name, compared byte for byte.
const ProfileListItem* FindByName(const std::vector<ProfileListItem>& profiles, const std::string& name) {
    // Finds by the name member; the first match wins, so with two profiles of one name the earlier
    // one in database order is found.
    const auto found = std::ranges::find(profiles, name, &ProfileListItem::name);
    return found == profiles.end() ? nullptr : &*found;
}

// Yes writes the record over the listed profile, No shows the sheet again, Cancel gives up.
int AskToOverwrite(const std::string& name) {
    // The double quotes around the name come in as %c arguments; the caller tests the answer for
    // IDYES, IDNO or IDCANCEL.
    return AfxMessageBox(
        FormatText("Профиль %c%s%c уже существует. Перезаписать профиль", '"', name.c_str(), '"'),
        MB_YESNOCANCEL | MB_ICONEXCLAMATION);
}

} // namespace

CProfileDialog::CProfileDialog(CWnd* parent, ProfileSheetRunner runSheet)
    : CDialog(IDD_PROFILE_DIALOG, parent), m_runSheet(std::move(runSheet)) {}

const MessageMap* CProfileDialog::ThisMessageMap() {
    using Self = CProfileDialog;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CProfileDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROFILE_LIST, m_profileList);
    DDX_Control(pDX, IDC_PROFILE_CREATE, m_createButton);
    DDX_Control(pDX, IDC_PROFILE_DELETE, m_deleteButton);
    DDX_Control(pDX, IDC_PROFILE_PROPERTIES, m_propertiesButton);
    DDX_Control(pDX, IDC_PROFILE_COPY, m_copyButton);
    DDX_Control(pDX, IDC_PROFILE_CLOSE, m_closeButton);
}

bool CProfileDialog::ControlsExist() const {
    const CWnd* controls[] = {&m_profileList,      &m_createButton, &m_deleteButton,
                              &m_propertiesButton, &m_copyButton,   &m_closeButton};
    // True only when all six controls have windows; the handlers return early otherwise, so they
    // touch no control that was not bound.
    return std::ranges::all_of(controls, [](const CWnd* control) { return control->HasWindow(); });
}

BOOL CProfileDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // With a control missing, the dialog still opens, but with no tooltips and an empty list.
    if (!ControlsExist())
        return TRUE;
    SetActiveToolTip(m_profileList, "Список профилей");
    SetActiveToolTip(m_createButton, "Создать профиль");
    SetActiveToolTip(m_deleteButton, "Удалить профиль");
    SetActiveToolTip(m_propertiesButton, "Свойства профиля");
    SetActiveToolTip(m_copyButton, "Копировать профиль");
    SetActiveToolTip(m_closeButton, "Закрыть");
    FillProfileList();
    return TRUE;
}

void CProfileDialog::FillProfileList() {
    // Cleared first, so a failed read leaves an empty list rather than old lines that
    // SelectedProfile would map to the wrong profiles.
    m_profileList.ResetContent();
    const std::optional<std::vector<ProfileListItem>> profiles = ReadProfiles();
    if (!profiles)
        return;
    for (const ProfileListItem& profile : *profiles)
        m_profileList.AddString(profile.name);
}

const ProfileListItem* CProfileDialog::SelectedProfile(const std::vector<ProfileListItem>& profiles) const {
    const int line = m_profileList.GetCurSel();
    // GetCurSel is negative with no selection; the list read now may be shorter than the lines
    // shown, so the line is checked against it.
    if (line < 0 || line >= static_cast<int>(profiles.size()))
        return nullptr;
    return &profiles[static_cast<std::size_t>(line)];
}

LRESULT CProfileDialog::OnButtonClicked(WPARAM id, LPARAM) {
    if (!ControlsExist())
        return 0;
    switch (static_cast<int>(id)) {
    case IDC_PROFILE_CREATE:
        OnCreateProfile();
        break;
    case IDC_PROFILE_DELETE:
        OnDeleteProfile();
        break;
    case IDC_PROFILE_PROPERTIES:
        OnProfileProperties();
        break;
    case IDC_PROFILE_COPY:
        OnCopyProfile();
        break;
    case IDC_PROFILE_CLOSE:
        // Close ends the dialog with IDOK; the dialog has no result of its own to return.
        EndDialog(IDOK);
        break;
    default:
        break;
    }
    return 0;
}

void CProfileDialog::EditAndAddProfile(ProfileRecord& record, const std::vector<ProfileListItem>& profiles) {
    std::vector<ModuleRecord> modules = ReadModules();
    // The sheet edits record in place, so after No the user sees their own edits again, not the
    // starting values.
    while (m_runSheet(record, modules, this) == IDOK) {
        // Checked against the list as read before the first sheet; the list is not read again on
        // later passes.
        const ProfileListItem* namesake = FindByName(profiles, record.ProfileName);
        // A namesake with PID 0 counts as no namesake, and the record is added as new; an
        // AddProfile result of 0 counts as failure.
        if (!namesake || namesake->PID == 0) {
            if (AddProfile(g_strDatabasePath, record) == 0)
                ReportDatabaseWriteFailure();
            break;
        }
        // Yes writes over the namesake's PID and leaves; No loops to show the sheet again; Cancel
        // leaves without writing.
        const int answer = AskToOverwrite(record.ProfileName);
        if (answer == IDYES && !UpdateProfile(g_strDatabasePath, namesake->PID, record))
            ReportDatabaseWriteFailure();
        if (answer != IDNO)
            break;
    }
    // Refilled even when nothing was written, such as after Cancel on the sheet.
    FillProfileList();
}

void CProfileDialog::OnCreateProfile() {
    // A failed list read stops before any sheet is shown; an empty list still lets the user
    // create.
    const std::optional<std::vector<ProfileListItem>> profiles = ReadProfiles();
    if (!profiles)
        return;
    ProfileRecord record;
    // The new profile starts from the database's default record; if that cannot be read, nothing
    // happens.
    if (!GetDefaultProfileRecord(g_strDatabasePath, &record))
        return;
    EditAndAddProfile(record, *profiles);
}

void CProfileDialog::OnDeleteProfile() {
    const std::optional<std::vector<ProfileListItem>> profiles = ReadProfiles();
    // Null when the list cannot be read or no valid line is selected.
    const ProfileListItem* profile = profiles ? SelectedProfile(*profiles) : nullptr;
    if (!profile)
        return;
    const std::string question =
        FormatText("Вы действительно хотите удалить профиль %c%s%c", '"', profile->name.c_str(), '"');
    if (platform::Shell().MessageBox(question, "Подтверждение удаления профиля",
                                     MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Deletes by the PID of the item at the selected position; the list is refilled even when the
    // delete fails.
    if (!DeleteProfile(g_strDatabasePath, profile->PID))
        ReportDatabaseWriteFailure();
    FillProfileList();
}

// Saved under the name the sheet leaves, even one another profile has: both then carry it.
void CProfileDialog::OnProfileProperties() {
    const std::optional<std::vector<ProfileListItem>> profiles = ReadProfiles();
    const ProfileListItem* profile = profiles ? SelectedProfile(*profiles) : nullptr;
    ProfileRecord record;
    // The record is loaded fresh by PID, so the sheet shows the stored values rather than anything
    // taken from the list item.
    if (!profile || !LoadProfile(g_strDatabasePath, profile->PID, &record))
        return;
    std::vector<ModuleRecord> modules = ReadModules();
    // Cancel writes nothing; unlike create and copy, the name is not checked against other
    // profiles.
    if (m_runSheet(record, modules, this) == IDOK && !UpdateProfile(g_strDatabasePath, profile->PID, record))
        ReportDatabaseWriteFailure();
    FillProfileList();
}

// The copy starts under its source's name: kept, it leads to the overwrite question, whose Yes writes over
// the source itself.
void CProfileDialog::OnCopyProfile() {
    const std::optional<std::vector<ProfileListItem>> profiles = ReadProfiles();
    const ProfileListItem* source = profiles ? SelectedProfile(*profiles) : nullptr;
    ProfileRecord record;
    // The loaded record keeps all of the source's values, name included, and EditAndAddProfile
    // adds it as a new profile unless that name is already listed.
    if (!source || !LoadProfile(g_strDatabasePath, source->PID, &record))
        return;
    EditAndAddProfile(record, *profiles);
}
