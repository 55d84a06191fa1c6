#pragma once

// The flat combo box to choose a line width: an empty item for "no width" and the widths 1 to 5
// (KorvLineWidthItems.h).

#include "controls/KorvFlatComboBox.h"

class CKorvLineWidthFlatComboBox : public CKorvFlatComboBox {
public:
    CKorvLineWidthFlatComboBox() = default;
    ~CKorvLineWidthFlatComboBox() override = default;

    // Adds the items at the end and selects the empty one.
    void InitItems();
    // Selects the item of width; a width not listed selects the empty item and answers FALSE.
    BOOL SetLineWidth(int width);
    // The selected width; 0 when nothing or the empty item is selected.
    int GetLineWidth() const;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
};
