#pragma once

// An edit for unsigned integers: only digits can be typed (a refused key beeps). The value lives in the text.

#include "controls/KorvEdit.h"

class CKorvUIEdit : public CKorvEdit {
public:
    // Writes the value with "%d"; the edit reports the change.
    void SetValue(int value);
    // The text's leading decimal integer; 0 when it has none.
    int GetValue() const;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    BOOL OnChar(UINT character) override;
};
