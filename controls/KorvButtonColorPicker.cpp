/*
 * Keeps the colour a colour button shows and whether its popup is open, repainting the button
 * after each change so it can draw itself pushed or raised. The popup reports back through
 * OnChosen or OnCancelled, and both clear the open flag.
 */
#include "controls/KorvButtonColorPicker.h"

#include "controls/KorvNotify.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/controls/ColorPopup.h"

KorvButtonColorPicker::KorvButtonColorPicker(CWnd& button)
    : m_button(button), m_color(GetSysColor(COLOR_GRAYTEXT)) {}

void KorvButtonColorPicker::SetColor(COLORREF color) {
    m_color = color;
    m_button.Invalidate();
}

// The popup belongs to the button's widget and deletes itself when it closes.
void KorvButtonColorPicker::OpenPopup() {
    CRect anchor;
    m_button.GetWindowRect(&anchor);
    new CColorPopup(anchor, m_color, m_button);
    m_popupOpen = true;
    m_button.Invalidate();
}

void KorvButtonColorPicker::OnChosen(COLORREF color) {
    SetColor(color);
    m_popupOpen = false;
    m_button.Invalidate();
    NotifyParentOf(m_button, UWM_KORV_BUTTON_CLICKED, static_cast<LPARAM>(color));
}

void KorvButtonColorPicker::OnCancelled() {
    m_popupOpen = false;
    m_button.Invalidate();
}
