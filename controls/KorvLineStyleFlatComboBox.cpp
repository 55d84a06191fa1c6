/*
 * The same line-style behaviour as CKorvLineStyleComboBox, on the flat combo box.
 * KorvLineStyleTable holds the styles and draws the rows, and the map chains to
 * CKorvFlatComboBox's, so the flat frame and its hover handling stay.
 */
#include "controls/KorvLineStyleFlatComboBox.h"

#include "platform/core/OwnerDraw.h"

void CKorvLineStyleFlatComboBox::InitItems() {
    m_styles.InitItems(*this);
}

BOOL CKorvLineStyleFlatComboBox::SetLineStyle(int style) {
    return m_styles.SelectStyle(*this, style);
}

int CKorvLineStyleFlatComboBox::GetLineStyle() const {
    return m_styles.SelectedStyle(*this);
}

// A null item is ignored before the table's own row and DC checks.
void CKorvLineStyleFlatComboBox::DrawItem(DRAWITEMSTRUCT* item) {
    if (item)
        m_styles.DrawItem(*this, *item);
}

const MessageMap* CKorvLineStyleFlatComboBox::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvFlatComboBox::ThisMessageMap, {}};
    return &kMap;
}
