#pragma once

// Tool bar 2: what the graph shows. The first toggle shows the value ruler in percent; the other two hide
// every analog or every digital curve, and are pressed while those curves are all hidden.

#include "controls/KorvFlatSICButton.h"
#include "shell/TavikDialogBar.h"

class CTavikDoc;

class CTavikToolBar2 : public CTavikDialogBar {
public:
    CTavikToolBar2();

    // Keeps the document (null: none) and, with one, shows whether its analog and its digital curves are all
    // hidden, and the ruler's mode.
    void SetDocument(CTavikDoc* document);
    // Shows the ruler's mode again; the channel toggles keep their state until the next session.
    void Refresh();

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDialogBarInit() override;

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM state);
    bool CanAct() const { return HaveWindows({&m_percentRuler, &m_hideAnalog, &m_hideDigital}); }
    void ShowRulerMode();

    CKorvFlatSICButton m_percentRuler;
    CKorvFlatSICButton m_hideAnalog;
    CKorvFlatSICButton m_hideDigital;
    CTavikDoc* m_document = nullptr;
};
