#pragma once

// The library's plain drop-down list: a combo box with its own tool tip that tells its window of every
// selection the user makes with UWM_KORV_COMBO_BOX_SELCHANGE (its id in wParam, lParam 0) instead of the
// native CBN_SELCHANGE. The other native notifications (drop-down, close-up, focus) reach the window as
// usual.

#include "controls/KorvToolTip.h"
#include "platform/ui/controls/ComboBox.h"

#include <string>

class CKorvComboBox : public CComboBox {
public:
    CKorvComboBox() = default;
    ~CKorvComboBox() override = default;

    void SetToolTip(const std::string* text, BOOL activate);
    void ActivateToolTip(BOOL activate);
    const KorvToolTip& ToolTip() const { return m_toolTip; }

    BOOL PreTranslateMessage(QEvent* event) override;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Whether a notification the box sends is its CBN_SELCHANGE.
    static bool IsSelChange(UINT message, WPARAM wParam);

private:
    KorvToolTip m_toolTip{*this};
};
