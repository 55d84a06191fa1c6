#pragma once

// The user settings' page of paths (template 522): the memory card's drive and the folder of data files and
// sessions. Every choice goes straight into the caller's record; a folder typed into the edit goes there when
// the dialog is applied, once it is found to exist.

#include "controls/KorvButton.h"
#include "controls/KorvEdit.h"
#include "controls/KorvRDriveComboBox.h"
#include "platform/ui/dialogs/Dialog.h"

struct UserSettings;

class CUserSettingPage1 : public CDialog {
public:
    CUserSettingPage1(UserSettings* settings, CWnd* parent = nullptr);

    // Enter and Escape inside the page do nothing: the page is shown and hidden only through the tree.
    void OnOK() override {}
    void OnCancel() override {}

    // Takes a folder the user typed into the folder edit into the record, with a "/" at its end as a chosen
    // folder has. A typed folder that does not exist is refused with a message and the record keeps its
    // folder. True when the record holds the edit's folder (also when nothing was typed).
    bool StoreTypedFolder();

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    LRESULT OnComboSelChange(WPARAM id, LPARAM lParam);
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);

    bool CanAct() const;
    // The folder chooser, starting at the data folder; a chosen folder becomes the data folder.
    void BrowseDataFolder();

    UserSettings* m_settings;
    CKorvRDriveComboBox m_driveCombo;
    CKorvEdit m_folderEdit;
    CKorvButton m_browseButton;
};
