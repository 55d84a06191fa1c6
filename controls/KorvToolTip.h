#pragma once

// The tool tip every library control of the five tip-carrying kinds (button, edit, combo box, list box,
// list control) owns. Its window is made on first need, at the first event the control pre-translates or at
// the first SetToolTip, and starts inactive with no tool; SetToolTip gives it its one tool (id 101, the
// control's client area at that moment) and its text.

#include "platform/core/Types.h"
#include "platform/ui/controls/ToolTipCtrl.h"

#include <string>

class CWnd;
class QEvent;

class KorvToolTip {
public:
    static constexpr UINT_PTR kToolId = 101;

    explicit KorvToolTip(CWnd& control) : m_control(control) {}

    // Sets the tip text and activates or deactivates the tip; a null text does nothing.
    void SetToolTip(const std::string* text, BOOL activate);
    // Activates or deactivates the tip, only once it has its tool.
    void ActivateToolTip(BOOL activate);
    // Relays an event of the control to the tip; TRUE when the tip answered it.
    BOOL Relay(QEvent* event);

    const CToolTipCtrl& Tip() const { return m_tip; }

private:
    // Makes the tip's window, deactivated, when the control has a window and the tip none yet.
    void MakeWindow();

    CWnd& m_control;
    CToolTipCtrl m_tip;
};

// Gives a library control its tip text and activates the tip: what a dialog does for each of its controls
// as it opens.
template <class Control>
void SetActiveToolTip(Control& control, const char* text) {
    const std::string tip = text;
    control.SetToolTip(&tip, TRUE);
}
