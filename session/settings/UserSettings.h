#pragma once

// The settings the user edits in the options dialog, as one record passed to and from the settings file.

#include "platform/core/Types.h"

#include <string>

struct UserSettings {
    std::string FlashCardDriveName;
    std::string DefaultDataFilePath;
    int DefaultProfileID = 0;
    COLORREF ViewColor = 0;
    COLORREF ViewRuleTextAndScaleColor = 0;
    COLORREF PrnColor = 0;
    COLORREF PrnRuleTextAndScaleColor = 0;
    int BlackPrint = 0;
    int RealVRule = 0;
    int DrawScale = 0;
    int ScaleStyle = 0;
    int UseGraphStyle = 0;
};
