#pragma once

// The base of the main graph view's context menus. It destroys the menu it holds when it goes, as every
// CMenu does.

#include "platform/ui/controls/Menu.h"

class CKorvIMenu : public CMenu {};
