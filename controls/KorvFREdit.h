#pragma once

// An edit for real numbers with a fixed count of decimals (2 unless set, at most 6): no more characters can
// be typed after the point than there are decimals, and values are written with that many.

#include "controls/KorvREdit.h"

class CKorvFREdit : public CKorvREdit {
public:
    // Takes decimals of at most 6; a larger count is ignored.
    void SetDecimals(unsigned decimals);
    unsigned GetDecimals() const { return m_decimals; }
    // Writes the value with "%0.*f" and the decimals; the edit reports the change.
    void SetValue(double value);

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    BOOL OnChar(UINT character) override;

private:
    unsigned m_decimals = 2;
};
