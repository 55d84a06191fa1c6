#pragma once

// "Управление профилем" (template 514): the channel profiles of the profile database, created, deleted,
// edited and copied through the profile property sheet. The dialog keeps no profile data: each action reads
// the list afresh and maps the selected line to the profile at that position. A profile created or copied
// under a name another listed profile has (compared byte for byte) is written only after the user agrees to
// overwrite that profile; editing a profile saves it under whatever name it is given.

#include "card/ProfileRecords.h"
#include "card/ui/ProfilePropertySheet.h"
#include "controls/KorvButton.h"
#include "controls/KorvListBox.h"
#include "platform/ui/dialogs/Dialog.h"

#include <functional>
#include <vector>

// Shows the profile property sheet on record (edited in place), offering modules on the analog page; answers
// IDOK or IDCANCEL.
using ProfileSheetRunner =
    std::function<int(ProfileRecord& record, std::vector<ModuleRecord>& modules, CWnd* parent)>;

class CProfileDialog : public CDialog {
public:
    explicit CProfileDialog(CWnd* parent = nullptr, ProfileSheetRunner runSheet = ShowProfilePropertySheet);

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);

    bool ControlsExist() const;
    void FillProfileList();
    // The item of profiles at the selected line; null with no selection or a line beyond the list.
    const ProfileListItem* SelectedProfile(const std::vector<ProfileListItem>& profiles) const;
    void OnCreateProfile();
    void OnDeleteProfile();
    void OnProfileProperties();
    void OnCopyProfile();
    // Shows the sheet on record until it is added as a new profile, written over the listed profile of its
    // name, or given up; profiles is the list as it was before the sheet was first shown.
    void EditAndAddProfile(ProfileRecord& record, const std::vector<ProfileListItem>& profiles);

    ProfileSheetRunner m_runSheet;

    CKorvListBox m_profileList;
    CKorvButton m_createButton;
    CKorvButton m_deleteButton;
    CKorvButton m_propertiesButton;
    CKorvButton m_copyButton;
    CKorvButton m_closeButton;
};
