#pragma once

// The progress messages that a worker thread sends its dialog, whatever the job: the dialog shows them in its
// bars and status line. Every one is sent synchronously and answered 0.

#include "platform/core/Types.h"

// wParam the upper end of the bar of the item in hand (the lower end is 0), lParam 0.
inline constexpr UINT UM_PROGRESS_RANGE = WM_USER + 101;
// wParam the position of the bar of the item in hand.
inline constexpr UINT UM_PROGRESS_POS = WM_USER + 102;
// lParam a const char* (UTF-8) valid during the call, wParam 0: a line for the dialog's status line or log
// (null: nothing to show).
inline constexpr UINT UM_STATUS_TEXT = WM_USER + 103;
// wParam the job's result code, lParam 0: an export worker has ended (it is still returning while this is
// handled).
inline constexpr UINT UM_EXPORT_DONE = WM_USER + 106;
// The status line text; lParam is a const char* (UTF-8) valid during the call, wParam 0.
inline constexpr UINT UM_FILE_STATUS_TEXT = WM_USER + 111;
