#pragma once

// The desktop's colours by their classic indexes. The user-interface layer sets them from its palette at
// start-up, so that what the program draws itself matches what the toolkit draws; until then, and in tests
// without a display, they are the classic light scheme.

#include "platform/core/Types.h"

#include <array>

inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int kSystemColorCount = 25;

using SystemColorTable = std::array<COLORREF, kSystemColorCount>;

// The colour of that index; black for an index without one.
COLORREF GetSysColor(int index);
// The classic light scheme.
SystemColorTable DefaultSystemColors();
// Replaces every colour (GUI thread, before windows paint).
void SetSystemColors(const SystemColorTable& colors);
