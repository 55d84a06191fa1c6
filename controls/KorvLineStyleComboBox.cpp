/*
 * Combo box for choosing a line style. Each method hands itself to m_styles, which keeps one pen
 * style per row, selects rows and draws them.
 */
#include "controls/KorvLineStyleComboBox.h"

#include "platform/core/OwnerDraw.h"

void CKorvLineStyleComboBox::InitItems() {
    m_styles.InitItems(*this);
}

BOOL CKorvLineStyleComboBox::SetLineStyle(int style) {
    return m_styles.SelectStyle(*this, style);
}

int CKorvLineStyleComboBox::GetLineStyle() const {
    return m_styles.SelectedStyle(*this);
}

// A null item is ignored; the table checks the row range and the DC itself.
void CKorvLineStyleComboBox::DrawItem(DRAWITEMSTRUCT* item) {
    if (item)
        m_styles.DrawItem(*this, *item);
}

const MessageMap* CKorvLineStyleComboBox::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvComboBox::ThisMessageMap, {}};
    return &kMap;
}
