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
    // Whether the text shows the value to the edit's decimals: "2.5" shows 2.5 as "2.50" does. A text without
    // a digit ("", "-", ".") shows no value.
    bool ShowsValue(double value) const;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    BOOL OnChar(UINT character) override;

private:
    unsigned m_decimals = 2;
};
