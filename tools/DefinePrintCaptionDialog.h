#pragma once

// The editor of a text of the printed page (template 502), the caption or the information: a window captioned
// by what the text is, with the text in a multi-line edit that fills the window above "Применить" and
// "Отмена". The window can be sized, down to 300 x 200 pixels.

#include "controls/KorvButton.h"
#include "controls/KorvMultiLineEdit.h"
#include "platform/ui/dialogs/Dialog.h"

#include <string>

class CDefinePrintCaptionDialog : public CDialog {
public:
    CDefinePrintCaptionDialog(std::string caption, std::string text, CWnd* parent = nullptr);

    // The edited text, lines separated by "\n"; valid after IDOK.
    const std::string& GetText() const { return m_text; }

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);
    void LayOut();

    std::string m_caption;
    std::string m_text;
    CKorvMultiLineEdit m_edit;
    CKorvButton m_applyButton;
    CKorvButton m_cancelButton;
};
