/*
 * Wires the plain line-width combo box to the shared width list, so it offers, selects and reads
 * the same items as the flat one.
 */
#include "controls/KorvLineWidthComboBox.h"

#include "controls/KorvLineWidthItems.h"

// Appends the items to what the box already holds, so calling it twice lists them twice.
void CKorvLineWidthComboBox::InitItems() {
    InitLineWidthItems(*this);
}

BOOL CKorvLineWidthComboBox::SetLineWidth(int width) {
    return SelectLineWidth(*this, width);
}

int CKorvLineWidthComboBox::GetLineWidth() const {
    return SelectedLineWidth(*this);
}

const MessageMap* CKorvLineWidthComboBox::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvComboBox::ThisMessageMap, {}};
    return &kMap;
}
