/*
 * Makes a control's tip window lazily, gives it its single tool on the first text, and afterwards
 * only changes its text or its active state.
 */
#include "controls/KorvToolTip.h"

#include "platform/ui/Wnd.h"

void KorvToolTip::MakeWindow() {
    // Nothing is made when a window already exists or creation fails; a new tip starts inactive.
    if (m_tip.HasWindow() || !m_tip.Create(&m_control))
        return;
    m_tip.Activate(FALSE);
}

void KorvToolTip::SetToolTip(const std::string* text, BOOL activate) {
    if (!text)
        return;
    MakeWindow();
    // The tool is added once, so later calls change only its text, and the area stays the client
    // rectangle at the first call.
    if (m_tip.GetToolCount() == 0) {
        CRect area;
        m_control.GetClientRect(&area);
        m_tip.AddTool(&m_control, *text, area, kToolId);
    }
    m_tip.UpdateTipText(*text, &m_control, kToolId);
    m_tip.Activate(activate);
}

void KorvToolTip::ActivateToolTip(BOOL activate) {
    if (m_tip.GetToolCount() != 0)
        m_tip.Activate(activate);
}

BOOL KorvToolTip::Relay(QEvent* event) {
    // The first relayed event also creates the tip, once the control has a window.
    MakeWindow();
    return m_tip.RelayEvent(&m_control, event);
}
