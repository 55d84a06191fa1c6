#pragma once

// The library's plain list box: a list box with a tool tip that tells its window, by registered messages,
// of the user's selection changes (UWM_KORV_LIST_BOX_SELCHANGE), of right clicks
// (UWM_KORV_LIST_BOX_RBUTTONDOWN, with the address of the click's point in screen coordinates, valid only
// during the call) and of keys going down (UWM_KORV_LIST_BOX_KEYDOWN, with the virtual-key code). The list's
// own LBN_SELCHANGE never reaches the window; double clicks and focus changes do.

#include "controls/KorvToolTip.h"
#include "platform/ui/controls/ListBox.h"

#include <string>

class CKorvListBox : public CListBox {
public:
    CKorvListBox() = default;
    ~CKorvListBox() override = default;

    void SetToolTip(const std::string* text, BOOL activate);
    void ActivateToolTip(BOOL activate);
    BOOL PreTranslateMessage(QEvent* event) override;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnRButtonDown(CPoint point) override;
    void OnKeyDown(UINT virtualKey) override;

private:
    KorvToolTip m_toolTip{*this};
};
