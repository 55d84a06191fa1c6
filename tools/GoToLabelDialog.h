#pragma once

// "Переход к метке" (template 509): the document's labels in a list, the first selected; "Перейти к метке"
// centres the view on the selected label, and the dialog stays open for the next one.

#include "controls/KorvButton.h"
#include "controls/KorvListBox.h"
#include "platform/ui/dialogs/Dialog.h"

class CTavikDoc;

class CGoToLabelDialog : public CDialog {
public:
    CGoToLabelDialog(CTavikDoc* document, CWnd* parent = nullptr);

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);

    bool CanAct() const;

    CTavikDoc* m_document;
    CKorvListBox m_labelList;
    CKorvButton m_goButton;
    CKorvButton m_closeButton;
};
