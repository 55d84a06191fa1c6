#pragma once

// Templates 512, 513 and 515 to 517: the channel pages of "Свойства каналов" (the session's analog and
// digital channels) and of "Свойства профиля" (the profile's analog and digital channels, and its common
// values). The channel pages put the channel list on the left and the channel's settings in two columns
// beside it.

#include "platform/ui/dialogs/DialogTemplate.h"
#include "resources/dialogs/DialogIds.h"

extern const DialogTemplate kChannelSettingPage1Template;
extern const DialogTemplate kChannelSettingPage2Template;
extern const DialogTemplate kProfileSettingPage1Template;
extern const DialogTemplate kProfileSettingPage2Template;
extern const DialogTemplate kProfileSettingPage3Template;
