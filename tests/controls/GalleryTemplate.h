#pragma once

// The control gallery: a dialog that holds one control of each family of the control library, to look at
// them side by side at the desktop's font.

#include "platform/ui/dialogs/DialogTemplate.h"

inline constexpr int IDD_CONTROL_GALLERY = 990;

// Labels and group boxes, which nothing addresses.
inline constexpr int IDC_GALLERY_STATIC = -1;

inline constexpr int IDC_GALLERY_PUSH_BUTTON = 2101;
inline constexpr int IDC_GALLERY_COLOR_BUTTON = 2102;
inline constexpr int IDC_GALLERY_FLAT_COLOR_BUTTON = 2103;
inline constexpr int IDC_GALLERY_FLAT_TOGGLE_BUTTON = 2104;
inline constexpr int IDC_GALLERY_FLAT_RADIO_BUTTON = 2105;
inline constexpr int IDC_GALLERY_CHECK_BOX = 2201;
inline constexpr int IDC_GALLERY_LINE_WIDTH_COMBO = 2301;
inline constexpr int IDC_GALLERY_LINE_STYLE_COMBO = 2302;
inline constexpr int IDC_GALLERY_CHANNEL_COMBO = 2303;
inline constexpr int IDC_GALLERY_PROFILE_COMBO = 2304;
inline constexpr int IDC_GALLERY_CALC_TYPE_COMBO = 2305;
inline constexpr int IDC_GALLERY_EDIT = 2401;
inline constexpr int IDC_GALLERY_FR_EDIT = 2402;
inline constexpr int IDC_GALLERY_FLAT_FR_EDIT = 2403;
inline constexpr int IDC_GALLERY_HYPERLINK = 2501;
inline constexpr int IDC_GALLERY_CHANNEL_LIST = 2701;
inline constexpr int IDC_GALLERY_CL_LIST = 2702;
inline constexpr int IDC_GALLERY_REPORT_LIST = 2703;
inline constexpr int IDC_GALLERY_FR_SPIN = 3201;
inline constexpr int IDC_GALLERY_FLAT_SPIN = 3202;

extern const DialogTemplate kGalleryDialogTemplate;
