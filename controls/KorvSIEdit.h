#pragma once

// An edit for signed integers: digits, and a minus sign at the very start of a text that has none.

#include "controls/KorvUIEdit.h"

class CKorvSIEdit : public CKorvUIEdit {
public:
    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    BOOL OnChar(UINT character) override;
};
