#pragma once

// "О программе" (template 542): the program's icon, name and version, the maker's web address as a link
// that opens it, and the close button.

#include "controls/KorvButton.h"
#include "controls/KorvHyperLink.h"
#include "platform/ui/dialogs/Dialog.h"

class CAboutDialog : public CDialog {
public:
    explicit CAboutDialog(CWnd* parent = nullptr);

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    // Gives the link its address; FALSE without the link or the button.
    BOOL OnInitDialog() override;

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);

    CKorvHyperLink m_link;
    CKorvButton m_closeButton;
};
