#pragma once

// The help context of the window in front, chosen by its class.

#include "platform/core/Types.h"

#include <string_view>

// The context of the main window and of any window without a topic of its own.
inline constexpr UINT kMainHelpContext = 40001;

UINT HelpContextOfClass(std::string_view className);
