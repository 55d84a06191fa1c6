/*
 * Drives the plain edit and each numeric edit through typed keys, writes, focus changes, pastes
 * and spin messages inside a recording window, with a recording shell installed to count beeps.
 * Plain edits are expected to send WM_COMMAND with EN_CHANGE, EN_SETFOCUS and EN_KILLFOCUS. The
 * numeric edits send UWM_KORV_EDIT_CHANGE for every change instead, repeated writes of the same
 * text included. Tables type keys at carets, over whole selections and over partial ones, checking
 * that each edit judges a character by the text it lands in and, when it refuses one, beeps and
 * reports no change.
 */
#include "controls/KorvFREdit.h"
#include "controls/KorvFREditWithSpin.h"
#include "controls/KorvFlatFREdit.h"
#include "controls/KorvFlatFREditWithSpin.h"
#include "controls/KorvREdit.h"
#include "controls/KorvSIEdit.h"
#include "controls/KorvUIEdit.h"
#include "controls/KorvUIEditWithSpin.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/ShellServices.h"
#include "tests/controls/EditEvents.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <QClipboard>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>

namespace {

using edittest::Type;
using edittest::TypeText;
using testsupport::RecordingWindow;
using testsupport::ShellCall;

constexpr UINT kEditId = 1001;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;

class EditFixture : public testing::Test {
protected:
    // Installed for each test and removed in TearDown, which runs while m_shell still exists, so
    // beeps never carry over between tests.
    void SetUp() override { platform::InstallShellServices(&m_shell); }
    void TearDown() override { platform::InstallShellServices(nullptr); }

    // The record is cleared after creation so messages sent while creating are not counted by the
    // test.
    void Make(CEdit& edit, UINT id = kEditId) {
        ASSERT_TRUE(edit.Create(kEditStyle, CRect{10, 10, 110, 32}, &m_window, id));
        m_window.Clear();
    }
    // Counts only the Beep calls among every recorded shell call, matching on the kind member.
    int Beeps() const {
        const auto calls = m_shell.Calls();
        return static_cast<int>(std::ranges::count(calls, ShellCall::Beep, &ShellCall::kind));
    }
    std::size_t EditChanges() const { return m_window.MessagesOf(UWM_KORV_EDIT_CHANGE).size(); }
    // The change reports that reached the window, each checked to carry the edit's id and 0.
    void ExpectEditChanges(std::size_t count, UINT id = kEditId) const {
        const auto changes = m_window.MessagesOf(UWM_KORV_EDIT_CHANGE);
        ASSERT_EQ(changes.size(), count);
        for (const auto& change : changes) {
            EXPECT_EQ(change.wParam, id);
            EXPECT_EQ(change.lParam, 0);
        }
    }

    RecordingWindow m_window;
    testsupport::RecordingShell m_shell;
};

using PlainEdit = EditFixture;

// Two typed characters and two writes, the second repeating the same text, give 4 EN_CHANGE
// commands, so an unchanged write is still reported.
TEST_F(PlainEdit, ReportsEveryChangeAsEnChangeToItsWindow) {
    CEdit edit;
    Make(edit);
    TypeText(edit, "ab");
    edit.SetWindowText("xy");
    edit.SetWindowText("xy");
    const auto commands = m_window.MessagesOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 4u);
    for (const auto& command : commands)
        EXPECT_EQ(command.wParam, MAKEWPARAM(kEditId, EN_CHANGE));
    EXPECT_EQ(edit.GetWindowText(), "xy");
}

// The expectations below show that Tab leaves the text unchanged, sends no command and does not
// beep.
TEST_F(PlainEdit, LeavesEnterEscapeAndTabToTheDialog) {
    CEdit edit;
    Make(edit);
    edit.SetWindowText("12");
    m_window.Clear();
    // Enter and Escape are left unhandled, so they go on up to the dialog.
    EXPECT_FALSE(Type(edit, Qt::Key_Return, "\r"));
    EXPECT_FALSE(Type(edit, Qt::Key_Escape, "\x1b"));
    Type(edit, Qt::Key_Tab, "\t");
    EXPECT_EQ(edit.GetWindowText(), "12");
    EXPECT_TRUE(m_window.MessagesOf(WM_COMMAND).empty());
    EXPECT_EQ(Beeps(), 0);
}

// EN_SETFOCUS and EN_KILLFOCUS arrive in the order the focus changed.
TEST_F(PlainEdit, TellsItsWindowOfFocusChanges) {
    CEdit edit;
    Make(edit);
    edittest::SendFocus(edit, true);
    edittest::SendFocus(edit, false);
    const auto commands = m_window.MessagesOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(kEditId, EN_SETFOCUS));
    EXPECT_EQ(commands[1].wParam, MAKEWPARAM(kEditId, EN_KILLFOCUS));
}

// Selection and limit count characters, not UTF-8 bytes: "длина" has 5 characters in 10 bytes, so
// SetSel(1, -1) ends at 5. SetSel(-1, 0) leaves no selection (start equals end), and LimitText(3)
// cuts a later write of "123456" to "123".
TEST_F(PlainEdit, SelectsAndLimitsByCharacters) {
    CEdit edit;
    Make(edit);
    edit.SetWindowText("длина");
    edit.SetSel(1, -1);
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 5);
    edit.SetSel(-1, 0);
    edit.GetSel(start, end);
    EXPECT_EQ(start, end);
    edit.LimitText(3);
    edit.SetWindowText("123456");
    EXPECT_EQ(edit.GetWindowText(), "123");
}

using KorvEdits = EditFixture;

// One typed character and two writes of the same "b" give 3 of the edit's own reports and no
// WM_COMMAND at all.
TEST_F(KorvEdits, ReplaceEnChangeByTheirOwnReportForTypingAndForWrites) {
    CKorvEdit edit;
    Make(edit);
    TypeText(edit, "a");
    edit.SetWindowText("b");
    edit.SetWindowText("b");
    ExpectEditChanges(3);
    EXPECT_TRUE(m_window.MessagesOf(WM_COMMAND).empty());
}

// Writing the same value twice still reports twice; the fixed-decimals edit's default count writes
// 1.0 as "1.00".
TEST_F(KorvEdits, ReportEverySetValueEvenOfTheSameValue) {
    CKorvFREdit edit;
    Make(edit);
    edit.SetValue(1.0);
    edit.SetValue(1.0);
    EXPECT_EQ(edit.GetWindowText(), "1.00");
    ExpectEditChanges(2);
}

// Each edit gets its own id. SetDecimals(7) is capped, so GetDecimals returns 2, while 0 is taken
// as given and 2.4 is then written as "2".
TEST_F(KorvEdits, WriteTheirValuesInTheirFormats) {
    CKorvUIEdit unsignedEdit;
    CKorvSIEdit signedEdit;
    CKorvREdit realEdit;
    CKorvFREdit fixedEdit;
    Make(unsignedEdit, 1);
    Make(signedEdit, 2);
    Make(realEdit, 3);
    Make(fixedEdit, 4);
    unsignedEdit.SetValue(42);
    signedEdit.SetValue(-12);
    realEdit.SetValue(3.14159);
    fixedEdit.SetDecimals(7);
    fixedEdit.SetValue(3.14159);
    EXPECT_EQ(unsignedEdit.GetWindowText(), "42");
    EXPECT_EQ(signedEdit.GetWindowText(), "-12");
    EXPECT_EQ(realEdit.GetWindowText(), "3.141590");
    EXPECT_EQ(fixedEdit.GetDecimals(), 2u);
    EXPECT_EQ(fixedEdit.GetWindowText(), "3.14");
    fixedEdit.SetDecimals(0);
    fixedEdit.SetValue(2.4);
    EXPECT_EQ(fixedEdit.GetWindowText(), "2");
}

// Writes bypass the key filters, so trailing text stays in the edit and GetValue reads only its
// leading number; "kg" reads as 0.
TEST_F(KorvEdits, ReadTheLeadingNumberOfPastedText) {
    CKorvSIEdit integerEdit;
    CKorvREdit realEdit;
    Make(integerEdit, 1);
    Make(realEdit, 2);
    integerEdit.SetWindowText("-17 apples");
    realEdit.SetWindowText("2.5kg");
    EXPECT_EQ(integerEdit.GetValue(), -17);
    EXPECT_DOUBLE_EQ(realEdit.GetValue(), 2.5);
    realEdit.SetWindowText("kg");
    EXPECT_DOUBLE_EQ(realEdit.GetValue(), 0.0);
}

// Keys typed into a fixed-decimals edit (2 decimals) holding text, with the caret at an index.
struct TypedCase {
    const char* text;
    int caret;
    // A Qt key code; typed is the text its key event carries.
    int key;
    const char* typed;
    const char* expected;
    // When true, the case expects one beep and no change report; when false, no beep and exactly
    // one report.
    bool beeps;
};

class TypedIntoFixedDecimals : public EditFixture, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedIntoFixedDecimals, PassOrBeepAsTheFilterSays) {
    const TypedCase& c = GetParam();
    CKorvFREdit edit;
    Make(edit);
    edit.SetWindowText(c.text);
    edit.setCursorPosition(c.caret);
    m_window.Clear();
    Type(edit, c.key, c.typed);
    EXPECT_EQ(edit.GetWindowText(), c.expected);
    EXPECT_EQ(Beeps(), c.beeps ? 1 : 0);
    EXPECT_EQ(EditChanges(), c.beeps ? 0u : 1u);
}

// "1234" with a point at caret 1 would leave 3 decimals and beeps, while at caret 2 it gives
// "12.34". Backspace at the end of full decimals passes and reports once.
INSTANTIATE_TEST_SUITE_P(Cases, TypedIntoFixedDecimals,
                         testing::Values(TypedCase{"12.34", 5, Qt::Key_5, "5", "12.34", true},
                                         TypedCase{"12.34", 0, Qt::Key_5, "5", "512.34", false},
                                         TypedCase{"1234", 2, Qt::Key_Period, ".", "12.34", false},
                                         TypedCase{"1234", 1, Qt::Key_Period, ".", "1234", true},
                                         TypedCase{"12", 0, Qt::Key_Minus, "-", "-12", false},
                                         TypedCase{"-12", 0, Qt::Key_Minus, "-", "-12", true},
                                         TypedCase{"12.34", 5, Qt::Key_Backspace, "\b", "12.3", false},
                                         TypedCase{"12", 2, Qt::Key_A, "a", "12", true}));

// Every kind of number edit, made afresh.
struct NumberEditKind {
    const char* name;
    // Builds a fresh edit each call, so each test run owns its own.
    std::function<std::unique_ptr<CEdit>()> make;
};

// Default-constructs the concrete edit and hands it back as a CEdit, tagged with the name printed
// for the case.
template <typename Edit>
NumberEditKind KindOf(const char* name) {
    return {name, [] { return std::make_unique<Edit>(); }};
}

// A field reached by Tab has its whole text selected; what is typed or pasted then replaces it, and the
// filters judge each character by the text it lands in, not by the text it replaces.
struct OverSelectionCase {
    NumberEditKind kind;
    const char* text;
    const char* typed;
    friend void PrintTo(const OverSelectionCase& c, std::ostream* os) { *os << c.kind.name; }
};

class NumberTypedOverASelection : public EditFixture, public testing::WithParamInterface<OverSelectionCase> {
protected:
    // The edit holding the case's text, entered by Tab.
    std::unique_ptr<CEdit> TabbedInto() {
        const OverSelectionCase& c = GetParam();
        std::unique_ptr<CEdit> edit = c.kind.make();
        Make(*edit);
        edit->SetWindowText(c.text);
        // The record is cleared after focusing, so the focus notifications do not count against
        // the test.
        edittest::SendFocus(*edit, true, Qt::TabFocusReason);
        m_window.Clear();
        return edit;
    }
};

TEST_P(NumberTypedOverASelection, ReplacesTheSelectedTextWhenTyped) {
    const OverSelectionCase& c = GetParam();
    const std::unique_ptr<CEdit> edit = TabbedInto();
    ASSERT_TRUE(edit->hasSelectedText()) << c.kind.name;
    // Typing "-7" over the selected "-12" works only because the minus is judged against the
    // emptied text, where it lands at index 0.
    TypeText(*edit, c.typed);
    EXPECT_EQ(edit->GetWindowText(), c.typed) << c.kind.name;
    EXPECT_EQ(Beeps(), 0) << c.kind.name;
}

TEST_P(NumberTypedOverASelection, ReplacesTheSelectedTextWhenPasted) {
    const OverSelectionCase& c = GetParam();
    // Set before the edit exists, so both pastes below read the same clipboard text.
    QApplication::clipboard()->setText(QString::fromUtf8(c.typed));
    std::unique_ptr<CEdit> edit = TabbedInto();
    edit->paste();
    EXPECT_EQ(edit->GetWindowText(), c.typed) << c.kind.name << ", the edit's paste";
    // A second edit, entered the same way, replaces the first, so Shift+Insert also starts from a
    // whole selection; the beep count covers both pastes.
    edit = TabbedInto();
    Type(*edit, Qt::Key_Insert, "", Qt::ShiftModifier);
    EXPECT_EQ(edit->GetWindowText(), c.typed) << c.kind.name << ", Shift+Insert";
    EXPECT_EQ(Beeps(), 0) << c.kind.name;
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, NumberTypedOverASelection,
    testing::Values(OverSelectionCase{KindOf<CKorvUIEdit>("unsigned"), "12", "35"},
                    OverSelectionCase{KindOf<CKorvUIEditWithSpin>("unsigned with spin"), "12", "35"},
                    OverSelectionCase{KindOf<CKorvSIEdit>("signed"), "-12", "-7"},
                    OverSelectionCase{KindOf<CKorvREdit>("real"), "3.141590", "-2.5"},
                    OverSelectionCase{KindOf<CKorvFREdit>("fixed decimals"), "1.00", "-35.25"},
                    OverSelectionCase{KindOf<CKorvFREditWithSpin>("fixed decimals with spin"), "1.00", "35"},
                    OverSelectionCase{KindOf<CKorvFlatFREditWithSpin>("flat with spin"), "1.00", "35.5"},
                    OverSelectionCase{KindOf<CKorvFlatFREdit>("flat fixed decimals"), "1.00", "35.50"}));

// Part of the text selected, either way round: a typed character lands where the selection starts, in the
// text without it.
struct PartSelectedCase {
    const char* what;
    NumberEditKind kind;
    const char* text;
    // setSelection takes a start and a signed length, so a caret before the anchor gives a
    // negative length and a backward selection.
    int anchor; // the selection runs from the anchor to the caret
    int caret;
    const char* typed;
    const char* expected;
    int beeps;
    friend void PrintTo(const PartSelectedCase& c, std::ostream* os) { *os << c.what; }
};

class NumberTypedOverPartOfTheText : public EditFixture,
                                     public testing::WithParamInterface<PartSelectedCase> {};

TEST_P(NumberTypedOverPartOfTheText, PassesOrBeepsByTheTextItLandsIn) {
    const PartSelectedCase& c = GetParam();
    const std::unique_ptr<CEdit> edit = c.kind.make();
    Make(*edit);
    edit->SetWindowText(c.text);
    edit->setSelection(c.anchor, c.caret - c.anchor);
    m_window.Clear();
    TypeText(*edit, c.typed);
    EXPECT_EQ(edit->GetWindowText(), c.expected) << c.what;
    EXPECT_EQ(Beeps(), c.beeps) << c.what;
}

// With "34" selected in "12.34", the first '5' is judged at caret 3 of "12.", so it is a first
// decimal and passes, giving "12.56". A minus typed over the selected "1" of "12" lands at index 1
// of "1", not at the start, and is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTypedOverPartOfTheText,
    testing::Values(
        PartSelectedCase{"both decimals", KindOf<CKorvFREdit>("fixed"), "12.34", 3, 5, "56", "12.56", 0},
        PartSelectedCase{"both decimals, caret first", KindOf<CKorvFREdit>("fixed"), "12.34", 5, 3, "56",
                         "12.56", 0},
        PartSelectedCase{"the integer part by a minus", KindOf<CKorvFlatFREdit>("flat"), "12.34", 0, 2, "-7",
                         "-7.34", 0},
        PartSelectedCase{"the point and a decimal", KindOf<CKorvREdit>("real"), "1.5", 1, 3, ".25", "1.25",
                         0},
        PartSelectedCase{"the minus by a minus", KindOf<CKorvSIEdit>("signed"), "-12", 0, 1, "-", "-12", 0},
        // What is left keeps its point, so a second one is still refused, and the selection stays.
        PartSelectedCase{"a digit by a point", KindOf<CKorvFREdit>("fixed"), "12.34", 0, 1, ".", "12.34", 1},
        PartSelectedCase{"a digit by a minus after it", KindOf<CKorvSIEdit>("signed"), "12", 1, 2, "-", "12",
                         1}));

// The unsigned filter never sees the text, so a minus is refused even at caret 0. Ctrl+V and
// Ctrl+X are refused as well: 3 beeps and no report.
TEST_F(KorvEdits, UnsignedEditRefusesMinusAndClipboardKeys) {
    CKorvUIEdit edit;
    Make(edit);
    edit.SetWindowText("5");
    edit.setCursorPosition(0);
    m_window.Clear();
    Type(edit, Qt::Key_Minus, "-");
    Type(edit, Qt::Key_V, "", Qt::ControlModifier);
    Type(edit, Qt::Key_X, "", Qt::ControlModifier);
    EXPECT_EQ(edit.GetWindowText(), "5");
    EXPECT_EQ(Beeps(), 3);
    EXPECT_EQ(EditChanges(), 0u);
}

// With a step of 0.5, a +1 spin change from 1.0 writes "1.50" and a -1 writes "0.50". Counting
// from the cleared record, two steps and one write give 3 reports.
TEST_F(KorvEdits, FixedDecimalsStepBySpinMessages) {
    CKorvFREditWithSpin edit;
    Make(edit);
    edit.SetStep(0.5);
    edit.SetValue(1.0);
    m_window.Clear();
    edit.SendMessage(UWM_KORV_SPIN_BUTTON_CTRL_CHANGE, 7, +1);
    EXPECT_EQ(edit.GetWindowText(), "1.50");
    edit.SetValue(1.0);
    edit.SendMessage(UWM_KORV_SPIN_BUTTON_CTRL_CHANGE, 7, -1);
    EXPECT_EQ(edit.GetWindowText(), "0.50");
    ExpectEditChanges(3);
}

// The unsigned edit with a spin steps from 0 down to -1. With step 5, +1 from -1 gives 4. Only the
// 2 steps are reported after the cleared record, so SetStep itself reports nothing.
TEST_F(KorvEdits, UnsignedSpinEditStepsBelowZero) {
    CKorvUIEditWithSpin edit;
    Make(edit);
    edit.SetValue(0);
    m_window.Clear();
    edit.SendMessage(UWM_KORV_SPIN_BUTTON_CTRL_CHANGE, 7, -1);
    EXPECT_EQ(edit.GetWindowText(), "-1");
    EXPECT_EQ(edit.GetValue(), -1);
    edit.SetStep(5);
    edit.SendMessage(UWM_KORV_SPIN_BUTTON_CTRL_CHANGE, 7, +1);
    EXPECT_EQ(edit.GetValue(), 4);
    ExpectEditChanges(2);
}

} // namespace
