#pragma once

// An edit for real numbers: what a signed-integer edit takes, and one decimal point.

#include "controls/KorvSIEdit.h"

class CKorvREdit : public CKorvSIEdit {
public:
    // Writes the value with "%f" (six decimals); the edit reports the change.
    void SetValue(double value);
    // The text's leading real number; 0.0 when it has none.
    double GetValue() const;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    BOOL OnChar(UINT character) override;
};
