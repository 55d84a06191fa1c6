// A window that writes into its edit through the own-update flag takes none of its writes for the user's,
// and the user's very first key after them for the user's.

#include "controls/KorvEdit.h"
#include "controls/KorvOwnUpdate.h"
#include "platform/core/RegisteredMessages.h"
#include "tests/controls/EditEvents.h"
#include "tests/support/RecordingWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

constexpr UINT kEditId = 1001;

// Keeps the texts its edit reports as changed by the user.
class OwnWritesWindow : public testsupport::RecordingWindow {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == UWM_KORV_EDIT_CHANGE && !OwnUpdate.IsOwn())
            UserTexts.push_back(Edit.GetWindowText());
        return RecordingWindow::WindowProc(message, wParam, lParam);
    }

    KorvOwnUpdate OwnUpdate;
    CKorvEdit Edit;
    std::vector<std::string> UserTexts;
};

TEST(EditOwnUpdate, TheWindowsWritesAreItsOwnAndTheUsersFirstKeyIsTheUsers) {
    OwnWritesWindow window;
    ASSERT_TRUE(window.Edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                   CRect{10, 10, 110, 32}, &window, kEditId));
    window.OwnUpdate.Write([&] { window.Edit.SetWindowText("L1"); });
    // The same text again is reported again.
    window.OwnUpdate.Write([&] { window.Edit.SetWindowText("L1"); });
    // A write that reports nothing leaves nothing pending.
    window.OwnUpdate.Write([] {});
    EXPECT_THAT(window.UserTexts, ElementsAre());

    edittest::TypeText(window.Edit, "x");
    edittest::TypeText(window.Edit, "y");
    EXPECT_THAT(window.UserTexts, ElementsAre("L1x", "L1xy"));
}

} // namespace
