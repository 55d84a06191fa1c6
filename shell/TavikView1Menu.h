#pragma once

// The main graph's context menu: the five mouse modes with their pictures, and the "Метки" submenu with the
// label commands.

#include "controls/KorvIMenu.h"

inline constexpr UINT ID_VIEW1_MODE_SELECT = 5001;
inline constexpr UINT ID_VIEW1_MODE_PAN = 5002;
inline constexpr UINT ID_VIEW1_MODE_ZOOM_IN = 5003;
inline constexpr UINT ID_VIEW1_MODE_ZOOM_OUT = 5004;
inline constexpr UINT ID_VIEW1_MODE_MEASURE = 5005;
inline constexpr UINT ID_VIEW1_ADD_LABEL = 6001;
inline constexpr UINT ID_VIEW1_DELETE_LABEL = 6002;
inline constexpr UINT ID_VIEW1_DELETE_ALL_LABELS = 6003;
inline constexpr UINT ID_VIEW1_LABEL_PROPERTIES = 6004;

class CTavikView1Menu2 : public CKorvIMenu {};

class CTavikView1Menu1 : public CKorvIMenu {
public:
    // Makes the popup with its items; a mode item whose picture is missing goes without one.
    BOOL Build();
};
