#pragma once

// An unsigned-integer edit stepped by its spin button: each arrow press adds the press's direction (+1 up,
// -1 down) times the step (1 unless set), with no limit, so the program may write values below zero that
// the user could not type.

#include "controls/KorvUIEdit.h"

class CKorvUIEditWithSpin : public CKorvUIEdit {
public:
    void SetStep(int step) { m_step = step; }
    int GetStep() const { return m_step; }

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    LRESULT OnSpinButtonChange(WPARAM spinId, LPARAM direction);

    int m_step = 1;
};
