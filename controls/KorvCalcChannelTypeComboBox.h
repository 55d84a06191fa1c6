#pragma once

// A combo box to choose the kind of a calculated channel: an empty item, then the thirteen kinds in the
// order of their codes 0 to 12; 101 stands for no kind.

#include "controls/KorvComboBox.h"

class CKorvCalcChannelTypeComboBox : public CKorvComboBox {
public:
    static constexpr int kNoType = 101;

    CKorvCalcChannelTypeComboBox() = default;
    ~CKorvCalcChannelTypeComboBox() override = default;

    // Adds the empty item and the kinds at the end; selects the empty item.
    void InitItems();
    // Selects the kind with code type (0 to 12); any other code selects the empty item and answers FALSE.
    BOOL SetType(int type);
    // The code of the selected kind; kNoType when nothing, the empty item or an item past the kinds is
    // selected.
    int GetType() const;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
};
