#pragma once

// "Удалить метки" (template 510): the document's labels in a list; the selected ones are deleted at a press
// of "Удалить метки", and the dialog stays open with the labels that are left.

#include "controls/KorvButton.h"
#include "controls/KorvListBox.h"
#include "platform/ui/dialogs/Dialog.h"

class CTavikDoc;

class CDelLabelDialog : public CDialog {
public:
    CDelLabelDialog(CTavikDoc* document, CWnd* parent = nullptr);

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);
    LRESULT OnListSelChange(WPARAM id, LPARAM lParam);

    bool CanAct() const;
    void ListLabels();
    void UpdateDeleteButton();
    void DeleteSelected();

    CTavikDoc* m_document;
    CKorvListBox m_labelList;
    CKorvButton m_deleteButton;
    CKorvButton m_closeButton;
};
