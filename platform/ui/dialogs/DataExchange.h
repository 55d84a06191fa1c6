#pragma once

// A dialog's data exchange: what DoDataExchange is given, and the binding of a dialog's member controls to
// the controls of its template.

#include "platform/core/Types.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    // TRUE: the controls' values are read into the members; FALSE: the members are shown in the controls.
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// When loading, and member has no window yet: member takes the place of the dialog's control with that id
// (the placeholder its template made): the id, style bits, text, geometry, enabled and visible state, its
// place in the tab and stacking order, and an up-down control's buddy (both the member's own and the buddy
// role of the control it replaces). The placeholder is deleted. A missing id is a programming error: it
// asserts, and the member stays without a window.
void DDX_Control(CDataExchange* pDX, int id, CWnd& member);
