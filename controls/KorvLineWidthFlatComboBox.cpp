/*
 * Wires the flat line-width combo box to the shared width list: each call hands this box to the
 * free function of the same purpose.
 */
#include "controls/KorvLineWidthFlatComboBox.h"

#include "controls/KorvLineWidthItems.h"

void CKorvLineWidthFlatComboBox::InitItems() {
    InitLineWidthItems(*this);
}

// Finds the item by its text, so width 3 selects the item "3"; width 0 selects the empty item.
BOOL CKorvLineWidthFlatComboBox::SetLineWidth(int width) {
    return SelectLineWidth(*this, width);
}

int CKorvLineWidthFlatComboBox::GetLineWidth() const {
    return SelectedLineWidth(*this);
}

const MessageMap* CKorvLineWidthFlatComboBox::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvFlatComboBox::ThisMessageMap, {}};
    return &kMap;
}
