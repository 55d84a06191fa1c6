#pragma once

// The program's icons by resource id. The windows that show icons register them at start-up; a control that
// is given an id looks the icon up here. Registered icons live until the program ends, so their handles
// stay valid. GUI thread only.

#include "platform/core/IconImage.h"
#include "platform/core/Types.h"

// Registers the icon under id; false (and the earlier icon stays) when the id already has one or the icon
// is not readable.
bool RegisterIconResource(UINT id, IconImage icon);
// The icon of that id; null when none is registered.
HICON LoadIconResource(UINT id);
