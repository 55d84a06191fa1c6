/*
 * Gives a page default hooks and keeps its sheet in step with it. The page holds a pointer back to
 * its sheet, set by the sheet. It uses that pointer to leave the sheet when the page is destroyed,
 * and to refresh Apply when the page is marked modified.
 */
#include "platform/ui/dialogs/PropertyPage.h"

#include "platform/ui/dialogs/DialogTemplate.h"
#include "platform/ui/dialogs/PropertySheet.h"

#include <QKeyEvent>

CPropertyPage::CPropertyPage(int templateId, std::string_view caption)
    : CDialog(templateId), m_caption(caption) {}

CPropertyPage::~CPropertyPage() {
    // The sheet only nulls the page's slot, so that the sheet never calls a destroyed page and the
    // other pages keep their indices.
    if (m_sheet)
        m_sheet->ForgetPage(*this);
}

BOOL CPropertyPage::OnSetActive() {
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() {
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(BOOL changed) {
    m_modified = changed != FALSE;
    // The sheet recomputes Apply over all pages, so unmarking one page leaves Apply enabled while
    // another page is still modified.
    if (m_sheet)
        m_sheet->UpdateApplyButton();
}

std::string CPropertyPage::GetCaption() const {
    if (!m_caption.empty())
        return m_caption;
    const DialogTemplate* dialogTemplate = FindDialogTemplate(GetTemplateId());
    return dialogTemplate ? std::string(dialogTemplate->caption) : std::string();
}

void CPropertyPage::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // These keys are ignored so that Qt passes them on to the enclosing widgets, not to the
        // page's own dialog handling.
        event->ignore();
        return;
    default:
        CDialog::keyPressEvent(event);
    }
}
