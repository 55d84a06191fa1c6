#pragma once

// A bar of the main window: a child dialog built from its template, one row of controls. Its controls are
// bound, given icons, tips and their first states only when the UWM_TAVIK_DIALOG_BAR_INIT it posts itself
// on creation arrives, so a bar is usable once the event loop has run; until then every handler and show
// function of a bar does nothing. Escape and Enter in a bar close nothing: a bar lives as long as the frame.

#include "platform/ui/dialogs/Dialog.h"

#include <algorithm>
#include <initializer_list>

class CTavikDialogBar : public CDialog {
public:
    explicit CTavikDialogBar(int templateId);

    // Builds the bar inside parent; FALSE when its template is missing.
    BOOL Create(CWnd* parent);

    void OnOK() override {}
    void OnCancel() override {}

    // The template's size at the font the bar is built with, or wider once its controls' contents asked for
    // more (GrowToContents). A bar is never narrower, so that the main window, which is at least as wide as
    // its widest bar, keeps every control of its bars in reach.
    QSize sizeHint() const override { return m_barSize; }
    QSize minimumSizeHint() const override { return m_barSize; }

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    // Posts the init instead of binding the controls now; the focus stays where it is.
    BOOL OnInitDialog() override;
    // The posted init: binds the controls (the bar's DoDataExchange), then the bar sets them up.
    virtual void OnDialogBarInit() = 0;
    // Makes room in the bar for a control whose contents grew since the bar was built (a combo box given the
    // session's names), as a dialog does before it shows, and keeps the wider bar as its size.
    void GrowToContents();

    static bool HaveWindows(std::initializer_list<const CWnd*> controls) {
        return std::ranges::all_of(controls, [](const CWnd* control) { return control->HasWindow(); });
    }

private:
    LRESULT OnDialogBarInitMessage(WPARAM wParam, LPARAM lParam);

    QSize m_barSize;
};
