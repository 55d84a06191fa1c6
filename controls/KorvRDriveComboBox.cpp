/*
 * Fills a combo box with the removable volumes' roots at the time of the call; later volume
 * changes show only after another InitItems.
 */
#include "controls/KorvRDriveComboBox.h"

#include "platform/core/VolumeService.h"

void CKorvRDriveComboBox::InitItems() {
    ResetContent();
    AddString("");
    for (const platform::RemovableVolume& volume : platform::Volumes().RemovableVolumes())
        if (!volume.mountPoint.empty())
            AddString(volume.mountPoint.back() == '/' ? volume.mountPoint : volume.mountPoint + "/");
    SetCurSel(0);
}

BOOL CKorvRDriveComboBox::SelectDrive(std::string_view text) {
    // The search starts from the top of the list.
    return SelectString(-1, text) == CB_ERR ? FALSE : TRUE;
}

std::string CKorvRDriveComboBox::GetDrive() const {
    return GetLBText(GetCurSel());
}

const MessageMap* CKorvRDriveComboBox::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvComboBox::ThisMessageMap, {}};
    return &kMap;
}
