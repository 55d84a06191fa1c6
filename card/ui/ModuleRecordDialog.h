#pragma once

// What "Добавить модуль" (template 519) and "Свойства модуля" (template 520) share: the name and the
// coefficient of one module record, edited in place while the dialog runs. "Применить" ends it with OK,
// "Отмена" with Cancel; the record keeps whatever the user typed either way, so that the opener can show the
// dialog again on the values as the user left them.
//
// Showing the record never changes it: the dialog's own writes into the edits are not taken for the user's,
// so a coefficient of more than four decimals stays as it is until the user edits it.

#include "card/ProfileRecords.h"
#include "controls/KorvButton.h"
#include "controls/KorvEdit.h"
#include "controls/KorvFREditWithSpin.h"
#include "controls/KorvOwnUpdate.h"
#include "controls/KorvSpinButtonCtrl.h"
#include "platform/ui/dialogs/Dialog.h"

class CModuleRecordDialog : public CDialog {
public:
    // record: edited in place; may be null, and the dialog then edits nothing.
    CModuleRecordDialog(int templateId, ModuleRecord* record, CWnd* parent);

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    LRESULT OnEditChange(WPARAM id, LPARAM lParam);
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);
    bool ControlsExist() const;

    ModuleRecord* m_record;
    KorvOwnUpdate m_ownUpdate;
    CKorvEdit m_nameEdit;
    CKorvFREditWithSpin m_coefficientEdit;
    CKorvSpinButtonCtrl m_coefficientSpin;
    CKorvButton m_applyButton;
    CKorvButton m_cancelButton;
};

// "Добавить модуль": a new module's name and coefficient.
class CAddModuleDialog : public CModuleRecordDialog {
public:
    explicit CAddModuleDialog(ModuleRecord* record, CWnd* parent = nullptr);
};

// "Свойства модуля": a listed module's name and coefficient.
class CConfigModuleDialog : public CModuleRecordDialog {
public:
    explicit CConfigModuleDialog(ModuleRecord* record, CWnd* parent = nullptr);
};
