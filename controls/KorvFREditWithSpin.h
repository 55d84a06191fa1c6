#pragma once

// A fixed-decimals edit stepped by its spin button: each arrow press adds the step (1.0 unless set) times
// the press's direction (+1 up, -1 down) to the value, with no limit; the result is written like any value
// and reported.

#include "controls/KorvFREdit.h"

class CKorvFREditWithSpin : public CKorvFREdit {
public:
    void SetStep(double step) { m_step = step; }
    double GetStep() const { return m_step; }

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    LRESULT OnSpinButtonChange(WPARAM spinId, LPARAM direction);

    double m_step = 1.0;
};
