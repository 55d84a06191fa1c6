/*
 * Checks CDialog's run from template to end code. DoModal finds the registered template, builds
 * the window, calls OnInitDialog while the items are still placeholders, loads data, runs a modal
 * loop and answers what EndDialog was given. Enter and Escape become commands for the default
 * button, OK or Cancel; closing the window sends Cancel; and a child dialog lives inside its
 * parent widget. ProbeDialog records the virtual calls and every clicked command, and RunModal
 * schedules a test's actions inside the modal loop. The fixture installs a recording shell in
 * SetUp and removes it in TearDown, so beeps can be checked.
 */
#include "platform/ui/dialogs/Dialog.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/dialogs/DialogTemplate.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

using enum DialogItemKind;

constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
constexpr int kEditId = 31;
constexpr int kCheckId = 32;
constexpr int kOtherButtonId = 33;
// A default push button that is neither OK nor Cancel, so Enter must find it by style rather than
// by id.
constexpr int kDefaultButtonId = 34;
// What a test ends a run with when it did not end by itself.
constexpr int kEndedByTest = 77;

// A default push button that is not OK, beside a plain one, a check box and Cancel.
constexpr DialogItemTemplate kWithDefaultItems[] = {
    {kEditId, Edit, kShown | WS_TABSTOP | WS_BORDER, {5, 5, 60, 12}, "текст"},
    {kCheckId, Button, kShown | WS_TABSTOP | BS_AUTOCHECKBOX, {5, 20, 60, 10}, "Флажок"},
    {kOtherButtonId, Button, kShown | WS_TABSTOP | BS_PUSHBUTTON, {5, 34, 40, 14}, "Другая"},
    {kDefaultButtonId, Button, kShown | WS_TABSTOP | BS_DEFPUSHBUTTON, {50, 34, 40, 14}, "Применить"},
    {IDCANCEL, Button, kShown | WS_TABSTOP | BS_PUSHBUTTON, {95, 34, 40, 14}, "Отмена"},
};
// Has no IDOK item; its default button is kDefaultButtonId.
constexpr DialogTemplate kWithDefault{.id = 9401,
                                      .caption = "С кнопкой по умолчанию",
                                      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                      .rect = {0, 0, 140, 52},
                                      .items = kWithDefaultItems};

// OK and Cancel as plain push buttons, and an edit.
constexpr DialogItemTemplate kPlainItems[] = {
    {kEditId, Edit, kShown | WS_TABSTOP | WS_BORDER, {5, 5, 60, 12}, ""},
    {IDOK, Button, kShown | WS_TABSTOP | BS_PUSHBUTTON, {5, 34, 40, 14}, "OK"},
    {IDCANCEL, Button, kShown | WS_TABSTOP | BS_PUSHBUTTON, {50, 34, 40, 14}, "Отмена"},
};
// No button has BS_DEFPUSHBUTTON, so Enter falls back to IDOK.
constexpr DialogTemplate kPlain{.id = 9402,
                                .caption = "Простой",
                                .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                .rect = {0, 0, 100, 52},
                                .items = kPlainItems};

// A child dialog, as a page or a dialog bar.
constexpr DialogTemplate kChild{.id = 9403,
                                .caption = "Вложенный",
                                .style = WS_CHILD | WS_VISIBLE,
                                .rect = {10, 10, 100, 52},
                                .items = kPlainItems};

// Notes what the framework calls, in order, and every command that reaches it.
class ProbeDialog : public CDialog {
public:
    // Every template is registered again for each dialog; a repeated id replaces the earlier
    // registration.
    explicit ProbeDialog(int templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {
        RegisterDialogTemplate(kWithDefault);
        RegisterDialogTemplate(kPlain);
        RegisterDialogTemplate(kChild);
    }

    std::vector<std::string> calls;
    // Only BN_CLICKED commands are recorded, by control id.
    std::vector<int> commands;
    // When set, OnCancel skips the base call and the dialog stays open.
    bool keepOpenOnCancel = false;
    // Runs after the base OnInitDialog, so the edit member is already bound.
    std::function<void(ProbeDialog&)> duringInit;
    CEdit edit;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            commands.push_back(LOWORD(wParam));
        return CDialog::WindowProc(message, wParam, lParam);
    }
    // The "save" entry recorded after "OnOK" comes from this base call, before the run ends with
    // IDOK.
    void OnOK() override {
        calls.push_back("OnOK");
        CDialog::OnOK();
    }
    void OnCancel() override {
        calls.push_back("OnCancel");
        if (!keepOpenOnCancel)
            CDialog::OnCancel();
    }

protected:
    // The longer label is recorded only while the dialog has a window and an item for kEditId but
    // the member is still unbound, which shows OnInitDialog runs before binding.
    BOOL OnInitDialog() override {
        calls.push_back(HasWindow() && GetDlgItem(kEditId) && !edit.HasWindow()
                            ? "OnInitDialog with placeholders"
                            : "OnInitDialog");
        // The base call runs the loading exchange, so "load" follows this entry.
        const BOOL result = CDialog::OnInitDialog();
        if (duringInit)
            duringInit(*this);
        return result;
    }
    void DoDataExchange(CDataExchange* pDX) override {
        calls.push_back(pDX->m_bSaveAndValidate ? "save" : "load");
        DDX_Control(pDX, kEditId, edit);
    }
};

// Runs the dialog modally; act runs once the modal loop is running, and a run that act does not end is ended
// with kEndedByTest.
int RunModal(ProbeDialog& dialog, const std::function<void(ProbeDialog&)>& act) {
    // A zero-delay single shot fires only once an event loop runs, here DoModal's; with the dialog
    // as context object the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, act] {
        act(dialog);
        // If act already ended the run the dialog is hidden and its code stands; otherwise the run
        // is ended here so DoModal returns.
        if (dialog.isVisible())
            dialog.EndDialog(kEndedByTest);
    });
    return dialog.DoModal();
}

void PressKey(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void Click(QWidget* target) {
    // Clicks the centre of the widget; the press holds the left button and the release holds none.
    const QPointF centre(target->width() / 2.0, target->height() / 2.0);
    const QPointF global = target->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

QWidget* ItemWidget(const CDialog& dialog, int id) {
    CWnd* item = dialog.GetDlgItem(id);
    // Null for an id with no item.
    return item ? item->Widget() : nullptr;
}

class Dialog : public testing::Test {
protected:
    void SetUp() override { platform::InstallShellServices(&shell); }
    void TearDown() override { platform::InstallShellServices(nullptr); }

    testsupport::RecordingShell shell;
};

TEST_F(Dialog, DoModalBuildsTheWindowRunsOnInitDialogWithItsPlaceholdersAndAnswersTheEndCode) {
    ProbeDialog dialog(kPlain.id);
    QString title;
    QSize size;
    const int result = RunModal(dialog, [&](ProbeDialog& d) {
        title = d.windowTitle();
        size = d.size();
        Click(ItemWidget(d, IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.calls,
              (std::vector<std::string>{"OnInitDialog with placeholders", "load", "OnOK", "save"}));
    EXPECT_EQ(title, QStringLiteral("Простой"));
    // The expected size comes from the base units of the application font, as DoModal uses them.
    const CRect expected = DialogBaseUnits::OfApplicationFont().ToPixels(kPlain.rect);
    EXPECT_EQ(size, QSize(expected.Width(), expected.Height()));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(Dialog, DoModalOfAnUnknownTemplateFailsWithoutAWindow) {
    ProbeDialog dialog(9499);
    // 9499 is never registered: DoModal answers -1 without making a window or calling any virtual.
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.HasWindow());
    EXPECT_TRUE(dialog.calls.empty());
}

TEST_F(Dialog, EndDialogDuringOnInitDialogEndsTheRunBeforeItShows) {
    ProbeDialog dialog(kPlain.id);
    dialog.duringInit = [](ProbeDialog& d) { d.EndDialog(5); };
    bool showed = false;
    // Queued before DoModal, this stays unfired only if DoModal returns without running its event
    // loop.
    QTimer::singleShot(0, &dialog, [&] { showed = true; });
    EXPECT_EQ(dialog.DoModal(), 5);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(showed);
}

// In kWithDefault the edit is the first WS_TABSTOP item, and after binding it is the member
// itself.
TEST_F(Dialog, OnInitDialogGivesTheFocusToTheFirstTabStop) {
    ProbeDialog dialog(kWithDefault.id);
    QWidget* focused = nullptr;
    RunModal(dialog, [&](ProbeDialog&) { focused = dialog.focusWidget(); });
    EXPECT_EQ(focused, &dialog.edit);
}

// focusId names the control given focus before the key; commands and result are the expected
// clicked commands and DoModal answer.
struct KeyCase {
    const char* name;
    const DialogTemplate* dialogTemplate;
    int focusId;
    int key;
    std::vector<int> commands;
    int result;
};

// Gives gtest the case name in failure output.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

// Inherits the Dialog fixture, so the recording shell is installed here too.
class DialogKeys : public Dialog, public testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeys, SendTheCommandOfTheButtonTheyPress) {
    const KeyCase& c = GetParam();
    ProbeDialog dialog(c.dialogTemplate->id);
    // Stays -1 where the template has no check box, as with kPlain.
    int checkBefore = -1;
    int checkAfter = -1;
    const int result = RunModal(dialog, [&](ProbeDialog& d) {
        QWidget* target = ItemWidget(d, c.focusId);
        target->setFocus(Qt::OtherFocusReason);
        auto* check = dynamic_cast<CButton*>(d.GetDlgItem(kCheckId));
        checkBefore = check ? check->GetCheck() : -1;
        PressKey(target, c.key);
        checkAfter = check ? check->GetCheck() : -1;
    });
    EXPECT_EQ(dialog.commands, c.commands);
    EXPECT_EQ(result, c.result);
    // Enter on a check box must not toggle it.
    EXPECT_EQ(checkAfter, checkBefore);
}

// The default button of kWithDefault is not one the dialog ends on, so those runs end with
// kEndedByTest; IDOK and IDCANCEL reach OnOK and OnCancel, which end the run with their own ids.
INSTANTIATE_TEST_SUITE_P(
    EnterAndEscape, DialogKeys,
    testing::Values(
        KeyCase{"EnterInAnEditPressesTheDefaultButton",
                &kWithDefault,
                kEditId,
                Qt::Key_Return,
                {kDefaultButtonId},
                kEndedByTest},
        KeyCase{"KeypadEnterToo", &kWithDefault, kEditId, Qt::Key_Enter, {kDefaultButtonId}, kEndedByTest},
        KeyCase{"EnterOnACheckBoxPressesTheDefaultButtonNotTheBox",
                &kWithDefault,
                kCheckId,
                Qt::Key_Return,
                {kDefaultButtonId},
                kEndedByTest},
        KeyCase{"EnterOnAFocusedPushButtonPressesThatButton",
                &kWithDefault,
                kOtherButtonId,
                Qt::Key_Return,
                {kOtherButtonId},
                kEndedByTest},
        KeyCase{"EnterWithoutADefaultButtonSendsOK", &kPlain, kEditId, Qt::Key_Return, {IDOK}, IDOK},
        KeyCase{"EscapeSendsCancel", &kWithDefault, kEditId, Qt::Key_Escape, {IDCANCEL}, IDCANCEL},
        KeyCase{"EscapeOnAButtonToo", &kPlain, IDOK, Qt::Key_Escape, {IDCANCEL}, IDCANCEL}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// With the default button disabled, Enter sends no command and asks the shell for one beep.
TEST_F(Dialog, EnterWithADisabledDefaultButtonOnlyBeeps) {
    ProbeDialog dialog(kWithDefault.id);
    const int result = RunModal(dialog, [](ProbeDialog& d) {
        d.GetDlgItem(kDefaultButtonId)->EnableWindow(FALSE);
        PressKey(&d.edit, Qt::Key_Return);
    });
    EXPECT_TRUE(dialog.commands.empty());
    EXPECT_EQ(result, kEndedByTest);
    EXPECT_EQ(shell.Calls(), std::vector<testsupport::ShellCall>{{testsupport::ShellCall::Beep}});
}

TEST_F(Dialog, TheCloseButtonSendsCancelAndAnOverriddenOnCancelMayKeepTheDialog) {
    for (const bool keepOpen : {false, true}) {
        ProbeDialog dialog(kPlain.id);
        dialog.keepOpenOnCancel = keepOpen;
        bool visibleAfterClose = false;
        const int result = RunModal(dialog, [&](ProbeDialog& d) {
            // Closing sends IDCANCEL to OnCancel; with keepOpen set the base is skipped, the
            // dialog stays visible and RunModal ends the run.
            d.close();
            visibleAfterClose = d.isVisible();
        });
        EXPECT_EQ(dialog.commands, std::vector<int>{IDCANCEL}) << keepOpen;
        EXPECT_EQ(visibleAfterClose, keepOpen);
        EXPECT_EQ(result, keepOpen ? kEndedByTest : IDCANCEL);
    }
}

TEST_F(Dialog, ClickedOkAndCancelButtonsRunTheVirtualHandlers) {
    for (const int id : {IDOK, IDCANCEL}) {
        ProbeDialog dialog(kPlain.id);
        EXPECT_EQ(RunModal(dialog, [id](ProbeDialog& d) { Click(ItemWidget(d, id)); }), id);
        // Index 2 follows "OnInitDialog with placeholders" and "load".
        EXPECT_EQ(dialog.calls.at(2), id == IDOK ? "OnOK" : "OnCancel");
    }
}

TEST_F(Dialog, AChildDialogIsAWidgetInItsParentAndTakesEnterAndEscapeItself) {
    testsupport::RecordingWindow parent;
    ProbeDialog child(kChild.id);
    ASSERT_TRUE(child.Create(kChild.id, &parent));
    // A child dialog is not a top-level window but a visible widget of its parent, placed at its
    // template rectangle including the {10, 10} offset.
    EXPECT_FALSE(child.isWindow());
    EXPECT_EQ(child.parentWidget(), &parent);
    EXPECT_TRUE(child.isVisibleTo(&parent));
    const CRect expected = DialogBaseUnits::OfApplicationFont().ToPixels(kChild.rect);
    EXPECT_EQ(child.geometry(), QRect(expected.left, expected.top, expected.Width(), expected.Height()));

    // Keeps the child open through Escape so Return still reaches it.
    child.keepOpenOnCancel = true;
    PressKey(&child.edit, Qt::Key_Escape);
    PressKey(&child.edit, Qt::Key_Return);
    EXPECT_EQ(child.commands, (std::vector<int>{IDCANCEL, IDOK}));
    // Both commands stay with the child; none reaches the parent.
    EXPECT_TRUE(parent.MessagesOf(WM_COMMAND).empty());
}

TEST_F(Dialog, DialogItemTextAndGotoDlgCtrl) {
    testsupport::RecordingWindow parent;
    ProbeDialog dialog(kChild.id);
    ASSERT_TRUE(dialog.Create(kChild.id, &parent));
    dialog.SetDlgItemText(kEditId, "12.5");
    EXPECT_EQ(dialog.edit.GetWindowText(), "12.5");
    EXPECT_EQ(dialog.GetDlgItemText(IDCANCEL), "Отмена");
    // An id with no item gives empty text.
    EXPECT_EQ(dialog.GetDlgItemText(9999), "");
    // Focusing the edit through GotoDlgCtrl selects all its text.
    dialog.GotoDlgCtrl(&dialog.edit);
    EXPECT_EQ(dialog.edit.selectedText(), QStringLiteral("12.5"));
}

} // namespace
