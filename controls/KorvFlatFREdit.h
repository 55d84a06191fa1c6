#pragma once

// A flat edit for real numbers with a fixed count of decimals: the filter, format and value of CKorvFREdit
// with the look of CKorvFlatEdit.

#include "controls/KorvFlatEdit.h"

class CKorvFlatFREdit : public CKorvFlatEdit {
public:
    // Takes decimals of at most 6; a larger count is ignored.
    void SetDecimals(unsigned decimals);
    unsigned GetDecimals() const { return m_decimals; }
    // Writes the value with "%0.*f" and the decimals; the edit reports the change.
    void SetValue(double value);
    // The text's leading real number; 0.0 when it has none.
    double GetValue() const;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    BOOL OnChar(UINT character) override;

private:
    unsigned m_decimals = 2;
};
