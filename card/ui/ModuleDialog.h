#pragma once

// "Управление модулями" (template 518): the input modules of the profile database, one row each with its
// coefficient, added, deleted and edited through "Добавить модуль" and "Свойства модуля". The dialog keeps no
// module data: each action reads the list afresh and maps the selected row to the module at that position.
// Module names stay unique: adding a module under a listed name overwrites that module's coefficient once
// the user agrees, and renaming a module to another listed module's name is refused.

#include "card/ProfileRecords.h"
#include "controls/KorvButton.h"
#include "controls/KorvListCtrl.h"
#include "platform/core/ControlNotifications.h"
#include "platform/ui/dialogs/Dialog.h"

class CModuleDialog : public CDialog {
public:
    explicit CModuleDialog(CWnd* parent = nullptr);

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);
    void OnListDblClk(NMHDR* header, LRESULT* result);

    bool ControlsExist() const;
    void FillModuleList();
    // The first selected row, -1 for none.
    int SelectedRow() const;
    void OnAddModule();
    void OnDeleteModule();
    void OnModuleProperties();

    CKorvListCtrl m_moduleList;
    CKorvButton m_addButton;
    CKorvButton m_deleteButton;
    CKorvButton m_propertiesButton;
    CKorvButton m_closeButton;
};
