#pragma once

// One page of a property sheet: a child dialog built from its template the first time its sheet shows it.
// The sheet asks the page before it leaves it (OnKillActive: FALSE keeps the page), tells it when it is shown
// (OnSetActive), has every built page apply its values for OK and Apply (OnApply, which runs OnOK), and tells
// every built page of Cancel (OnCancel). Enter and Escape inside a page act on the sheet.

#include "platform/ui/dialogs/Dialog.h"

#include <string>
#include <string_view>

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    // caption is the page's tab; empty takes the template's caption.
    explicit CPropertyPage(int templateId, std::string_view caption = {});
    ~CPropertyPage() override;

    // The page has just been shown; TRUE by default.
    virtual BOOL OnSetActive();
    // The sheet is about to leave the page (another page, OK, Apply): saves the controls' values
    // (UpdateData(TRUE)); FALSE keeps the page.
    virtual BOOL OnKillActive();
    // OK or Apply: runs OnOK and answers TRUE; FALSE keeps the sheet open on this page.
    virtual BOOL OnApply();
    // The page's part of OK and Apply; nothing by default. The sheet, not the page, ends.
    void OnOK() override;
    // The page's part of Cancel; nothing by default.
    void OnCancel() override;

    // Marks the page as changed, which enables the sheet's Apply button, or as unchanged.
    void SetModified(BOOL changed = TRUE);
    bool IsModified() const { return m_modified; }

    std::string GetCaption() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class CPropertySheet;

    std::string m_caption;
    bool m_modified = false;
    CPropertySheet* m_sheet = nullptr;
};
