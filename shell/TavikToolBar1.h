#pragma once

// Tool bar 1: the main commands as icon buttons. A click asks the main window for the command through its
// UM_TB_* message, so a command its menu item disables does nothing from the bar either; the seven buttons
// of commands on the open session are enabled only while one is open.

#include "controls/KorvFlatSIButton.h"
#include "shell/TavikDialogBar.h"

#include <array>

class CTavikDoc;

class CTavikToolBar1 : public CTavikDialogBar {
public:
    CTavikToolBar1();

    // Keeps the document (null: none) and, with one, enables the session buttons by its session.
    void SetDocument(CTavikDoc* document);
    // Enables the session buttons by the document's session; nothing without a document.
    void Refresh();

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDialogBarInit() override;

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);
    bool CanAct() const;

    // In the order of the bar's buttons.
    std::array<CKorvFlatSIButton, 14> m_buttons;
    CTavikDoc* m_document = nullptr;
};
