#pragma once

// The program's registered window messages: notifications of the custom controls to their windows, the
// dialog bars' deferred set-up, and the calculated-channel pages' requests. Each carries the sending
// control's identifier in wParam and a value of its own in lParam. Their numbers are registered, in this
// order, before any window exists, and only read afterwards.

#include "platform/core/Types.h"

extern const UINT UWM_TAVIK_DIALOG_BAR_INIT;
extern const UINT UWM_KORV_BUTTON_CLICKED;
extern const UINT UWM_KORV_BUTTON_LBUTTON_DOWN;
extern const UINT UWM_KORV_BUTTON_PRESSED;
extern const UINT UWM_KORV_EDIT_CHANGE;
extern const UINT UWM_KORV_COMBO_BOX_SELCHANGE;
extern const UINT UWM_KORV_LIST_BOX_SELCHANGE;
extern const UINT UWM_KORV_LIST_BOX_RBUTTONDOWN;
extern const UINT UWM_KORV_LIST_BOX_KEYDOWN;
extern const UINT UWM_KORV_LIST_CTRL_SELCHANGE;
extern const UINT UWM_KORV_SPIN_BUTTON_CTRL_CHANGE;
extern const UINT UWM_KORV_FLAT_SPIN_BUTTON_CTRL_MOUSE_HOVER;
extern const UINT UWM_KORV_FLAT_SPIN_BUTTON_CTRL_MOUSE_LEAVE;
extern const UINT UWM_UPDATE_CALC_CHANNEL_DATA;
extern const UINT UWM_UPDATE_CALC_CHANNEL_VIEW;
