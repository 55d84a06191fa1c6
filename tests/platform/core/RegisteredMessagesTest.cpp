/*
 * Checks each registered-message constant against the name it is known by. Every value must be at
 * least 0xC000, registering the name again must give the same number, and each must be exactly one
 * above the one listed before it. Together this shows the constants were registered by name, in
 * this fixed order and with no other name between them, before the test registered anything.
 */
#include "platform/core/RegisteredMessages.h"

#include "platform/core/MessageTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(RegisteredMessages, AreRegisteredByTheirNamesInTheirFixedOrderBeforeAnyWindowExists) {
    const std::vector<std::pair<std::string, UINT>> messages = {
        {"UWM_TAVIK_DIALOG_BAR_INIT", UWM_TAVIK_DIALOG_BAR_INIT},
        {"UWM_KORV_BUTTON_CLICKED", UWM_KORV_BUTTON_CLICKED},
        {"UWM_KORV_BUTTON_LBUTTON_DOWN", UWM_KORV_BUTTON_LBUTTON_DOWN},
        {"UWM_KORV_BUTTON_PRESSED", UWM_KORV_BUTTON_PRESSED},
        {"UWM_KORV_EDIT_CHANGE", UWM_KORV_EDIT_CHANGE},
        {"UWM_KORV_COMBO_BOX_SELCHANGE", UWM_KORV_COMBO_BOX_SELCHANGE},
        {"UWM_KORV_LIST_BOX_SELCHANGE", UWM_KORV_LIST_BOX_SELCHANGE},
        {"UWM_KORV_LIST_BOX_RBUTTONDOWN", UWM_KORV_LIST_BOX_RBUTTONDOWN},
        {"UWM_KORV_LIST_BOX_KEYDOWN", UWM_KORV_LIST_BOX_KEYDOWN},
        {"UWM_KORV_LIST_CTRL_SELCHANGE", UWM_KORV_LIST_CTRL_SELCHANGE},
        {"UWM_KORV_SPIN_BUTTON_CTRL_CHANGE", UWM_KORV_SPIN_BUTTON_CTRL_CHANGE},
        {"UWM_KORV_FLAT_SPIN_BUTTON_CTRL_MOUSE_HOVER", UWM_KORV_FLAT_SPIN_BUTTON_CTRL_MOUSE_HOVER},
        {"UWM_KORV_FLAT_SPIN_BUTTON_CTRL_MOUSE_LEAVE", UWM_KORV_FLAT_SPIN_BUTTON_CTRL_MOUSE_LEAVE},
        {"UWM_UPDATE_CALC_CHANNEL_DATA", UWM_UPDATE_CALC_CHANNEL_DATA},
        {"UWM_UPDATE_CALC_CHANNEL_VIEW", UWM_UPDATE_CALC_CHANNEL_VIEW},
    };
    for (std::size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE(messages[i].first);
        EXPECT_GE(messages[i].second, 0xC000u);
        // Registering the name again returns the number the constant already holds.
        EXPECT_EQ(RegisterWindowMessage(messages[i].first), messages[i].second);
        if (i > 0) {
            // Consecutive numbers show that no other registration came between two of these.
            EXPECT_EQ(messages[i].second, messages[i - 1].second + 1);
        }
    }
}

} // namespace
