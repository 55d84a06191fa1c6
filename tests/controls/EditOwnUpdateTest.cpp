// A window that writes into its edit through the own-update flag takes none of its writes for the user's,
// and the user's very first key after them for the user's; with the user-change flag beside it, the user's
// value shown back while typing leaves the text as typed.

#include "controls/KorvEdit.h"
#include "controls/KorvFREdit.h"
#include "controls/KorvOwnUpdate.h"
#include "platform/core/RegisteredMessages.h"
#include "tests/controls/EditEvents.h"
#include "tests/support/RecordingWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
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

namespace echorule {

// A window that sends the user's value on, the way a bar sends a channel's scale to the main window, and is
// shown values back: at once, as the main window echoes what it was sent, or later, as after navigating.
class EchoWindow : public testsupport::RecordingWindow {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == UWM_KORV_EDIT_CHANGE && Update.IsUsers()) {
            Sent.push_back(Edit.GetValue());
            if (Echoes)
                Show(Edit.GetValue());
        }
        return RecordingWindow::WindowProc(message, wParam, lParam);
    }

    void Show(double value) {
        if (Update.KeepsUsersText() || value == Edit.GetValue())
            return;
        Update.Write([&] { Edit.SetValue(value); });
    }

    KorvOwnUpdate Update;
    CKorvFREdit Edit;
    bool Echoes = true;
    std::vector<double> Sent;
};

// One step: a value shown (the text empty), or keys the user types.
struct Step {
    double shown;
    const char* typed;
};

struct EchoCase {
    const char* name;
    bool echoes;
    std::vector<Step> steps;
    std::vector<double> sent;
    const char* text;
};

void PrintTo(const EchoCase& echoCase, std::ostream* out) {
    *out << echoCase.name;
}

class EchoRule : public ::testing::TestWithParam<EchoCase> {};

TEST_P(EchoRule, SendsTheUsersValuesOnceAndKeepsTheUsersText) {
    const EchoCase& echoCase = GetParam();
    EchoWindow window;
    window.Echoes = echoCase.echoes;
    ASSERT_TRUE(window.Edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                   CRect{10, 10, 110, 32}, &window, kEditId));
    for (const Step& step : echoCase.steps) {
        if (*step.typed == '\0')
            window.Show(step.shown);
        else if (*step.typed == '\b')
            edittest::Type(window.Edit, Qt::Key_Backspace);
        else
            edittest::TypeText(window.Edit, step.typed);
    }
    EXPECT_EQ(window.Sent, echoCase.sent);
    EXPECT_EQ(window.Edit.GetWindowText(), echoCase.text);
}

INSTANTIATE_TEST_SUITE_P(
    KorvOwnUpdate, EchoRule,
    ::testing::Values(
        // The echo of "1" would write "1.00" under the user's keys, and "2" would then find no room.
        EchoCase{"TypingKeepsTheUsersText", true, {{0, "1"}, {0, "2"}}, {1.0, 12.0}, "12"},
        // A value shown twice in a row writes its text twice; neither write is taken for the user's.
        EchoCase{"ShownValuesAreNotSent", true, {{1.2345, ""}, {1.2345, ""}}, {}, "1.23"},
        // After writes, whether or not the value changed, the user's first key is sent.
        EchoCase{
            "TheFirstKeyAfterShowingIsSent", true, {{1.2345, ""}, {1.2345, ""}, {0, "\b"}}, {1.2}, "1.2"},
        // A value equal to the shown one writes nothing and leaves no flag up for the user's key.
        EchoCase{"AnEqualValueWritesNothing", true, {{2.5, ""}, {2.5, ""}, {0, "\b"}}, {2.5}, "2.5"},
        // Without the echo the note of the user's change waits for the next showing and leaves the text.
        EchoCase{"TheNextShowingLeavesTheUsersText", false, {{0, "7"}, {3.0, ""}}, {7.0}, "7"},
        EchoCase{"TheShowingAfterThatWrites", false, {{0, "7"}, {3.0, ""}, {3.0, ""}}, {7.0}, "3.00"}),
    [](const ::testing::TestParamInfo<EchoCase>& info) { return std::string(info.param.name); });

} // namespace echorule
