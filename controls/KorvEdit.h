#pragma once

// The library's plain edit: a text field with its own tool tip that reports every change of its text, typed
// or written by the program, to its window as UWM_KORV_EDIT_CHANGE (id, 0) instead of EN_CHANGE.

#include "controls/KorvNumericInput.h"
#include "controls/KorvToolTip.h"
#include "platform/ui/controls/Edit.h"

#include <string>

class CKorvEdit : public CEdit {
public:
    CKorvEdit() = default;

    void SetToolTip(const std::string* text, BOOL activate);
    void ActivateToolTip(BOOL activate);
    BOOL PreTranslateMessage(QEvent* event) override;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Where a character typed now lands, as the edit counts characters, for the input filters.
    TypingPlace TypingPlaceNow() const;

private:
    KorvToolTip m_toolTip{*this};
};
