#pragma once

// The library's plain list control: a report-view list control with a tool tip that tells its window of
// every row the user selects or focuses by UWM_KORV_LIST_CTRL_SELCHANGE, with the row's index. The list's
// own LVN_ITEMCHANGED never reaches the window (a row losing its state is not reported at all); clicks and
// double clicks do.

#include "controls/KorvToolTip.h"
#include "platform/ui/controls/ListCtrl.h"

#include <string>

class CKorvListCtrl : public CListCtrl {
public:
    CKorvListCtrl() = default;
    ~CKorvListCtrl() override = default;

    void SetToolTip(const std::string* text, BOOL activate);
    void ActivateToolTip(BOOL activate);
    BOOL PreTranslateMessage(QEvent* event) override;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    KorvToolTip m_toolTip{*this};
};
