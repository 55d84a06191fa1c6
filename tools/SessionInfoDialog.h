#pragma once

// "Описание сессии" (template 507): the summary record of the open session as a table of parameters and
// their values. The dialog only reads the record, which the caller owns for the dialog's run.

#include "controls/KorvButton.h"
#include "controls/KorvListCtrl.h"
#include "platform/ui/dialogs/Dialog.h"

struct SessionRecord;

class CSessionInfoDialog : public CDialog {
public:
    CSessionInfoDialog(const SessionRecord* record, CWnd* parent = nullptr);

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    // Fills the table; FALSE, the table empty, without a record or its controls.
    BOOL OnInitDialog() override;

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);

    const SessionRecord* m_record;
    CKorvListCtrl m_list;
    CKorvButton m_closeButton;
};
