/*
 * Checks DDX_Control binding on a dialog built from a registered template. Create first makes a
 * placeholder window for each item; when DoDataExchange binds a member to an id, the member gets
 * its own window that replaces the placeholder and takes over its style, text, geometry, enabled
 * and visible state, its stacking and Tab place and, for an up-down, its buddy. ExchangeDialog
 * runs a test hook and then snapshots the placeholders at the start of OnInitDialog, before the
 * members are bound, and records every WM_COMMAND it receives. Saving through UpdateData(TRUE)
 * binds nothing, and an id with no item is a debug assertion.
 */
#include "platform/core/WindowStyles.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/SpinButtonCtrl.h"
#include "platform/ui/controls/Static.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/dialogs/DialogTemplate.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

using enum DialogItemKind;

constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
constexpr int kLabelId = 20;
constexpr int kEditId = 21;
constexpr int kSpinId = 22;
constexpr int kCheckId = 23;
// No item in kItems has this id.
constexpr int kMissingId = 99;

// The spin follows the edit directly so auto-buddy pairs them; OK is in the template but never
// bound.
constexpr DialogItemTemplate kItems[] = {
    {kLabelId, Static, kShown, {5, 6, 40, 8}, "Смещение:"},
    {kEditId, Edit, kShown | WS_TABSTOP | WS_BORDER | ES_RIGHT, {50, 4, 60, 12}, "0.25"},
    {kSpinId, UpDown, kShown | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS, {110, 4, 10, 12}, ""},
    {kCheckId, Button, kShown | WS_TABSTOP | BS_AUTOCHECKBOX, {5, 20, 60, 10}, "Видимый"},
    {IDOK, Button, kShown | WS_TABSTOP | BS_DEFPUSHBUTTON, {70, 20, 28, 14}, "OK"},
};

constexpr DialogTemplate kTemplate{
    .id = 9301, .caption = "Обмен", .style = WS_POPUP | WS_CAPTION, .rect = {0, 0, 130, 40}, .items = kItems};

// What a placeholder looked like just before binding, for comparing with the member that replaces
// it.
struct PlaceholderState {
    CWnd* window = nullptr;
    QRect geometry;
    std::string text;
};

// A dialog whose members are bound by the ids it is told; it notes what the placeholders were when
// OnInitDialog began, and lets the test change them first.
class ExchangeDialog : public CDialog {
public:
    // Registering here lets CDialog find the template by id when Create is called.
    ExchangeDialog() : CDialog(kTemplate.id) { RegisterDialogTemplate(kTemplate); }

    // The ids DoDataExchange binds, in this order; tests narrow or reorder it before Create to
    // bind only some items or to bind them in another order.
    std::vector<int> bindIds = {kLabelId, kEditId, kSpinId, kCheckId};
    // Runs first in OnInitDialog, while every item is still a placeholder.
    std::function<void(ExchangeDialog&)> beforeBinding;
    std::map<int, PlaceholderState> placeholders;
    // The raw wParam of each WM_COMMAND, that is MAKEWPARAM(id, notification code).
    std::vector<UINT> commandCodes;

    CStatic label;
    CEdit edit;
    CSpinButtonCtrl spin;
    CButton check;
    // Stands for any id outside the four, including kMissingId.
    CButton unboundMember;

    CWnd& Member(int id) {
        switch (id) {
        case kLabelId:
            return label;
        case kEditId:
            return edit;
        case kSpinId:
            return spin;
        case kCheckId:
            return check;
        default:
            return unboundMember;
        }
    }

    // Records before forwarding, so the dialog still handles every command as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND)
            commandCodes.push_back(static_cast<UINT>(wParam));
        return CDialog::WindowProc(message, wParam, lParam);
    }

    using CDialog::UpdateData;

protected:
    // The hook and the snapshot must come before the base call: the tests compare the bound
    // members with what the placeholders were, and after binding GetDlgItem returns the members.
    BOOL OnInitDialog() override {
        if (beforeBinding)
            beforeBinding(*this);
        // OK is snapshotted as well; an id without a window is skipped.
        for (const DialogItemTemplate& item : kItems)
            if (CWnd* placeholder = GetDlgItem(item.id))
                placeholders[item.id] = {placeholder, placeholder->Widget()->geometry(),
                                         placeholder->GetWindowText()};
        return CDialog::OnInitDialog();
    }
    // Binds in bindIds order in both directions; pDX carries which way the exchange goes.
    void DoDataExchange(CDataExchange* pDX) override {
        for (const int id : bindIds)
            DDX_Control(pDX, id, Member(id));
    }
};

std::vector<int> IdsInChildOrder(const QWidget& dialog) {
    std::vector<int> ids;
    for (QObject* child : dialog.children())
        if (CWnd* window = CWnd::FromWidget(qobject_cast<QWidget*>(child)))
            ids.push_back(window->GetDlgCtrlID());
    return ids;
}

std::vector<int> IdsInFocusChain(const QWidget& dialog) {
    std::vector<int> ids;
    for (QWidget* widget = dialog.nextInFocusChain(); widget != &dialog; widget = widget->nextInFocusChain())
        if (CWnd* window = CWnd::FromWidget(widget); window && widget->parentWidget() == &dialog)
            ids.push_back(window->GetDlgCtrlID());
    return ids;
}

const std::vector<int> kTemplateOrder = {kLabelId, kEditId, kSpinId, kCheckId, IDOK};

// owner is declared before dialog, so dialog is destroyed first.
class DialogDataExchange : public testing::Test {
protected:
    testsupport::RecordingWindow owner;
    ExchangeDialog dialog;
};

TEST_F(DialogDataExchange, MembersHaveWindowsOnlyOnceBoundAndThenStandForTheirIds) {
    // Before Create no member has a window of its own.
    for (const int id : dialog.bindIds)
        EXPECT_FALSE(dialog.Member(id).HasWindow()) << id;
    ASSERT_TRUE(dialog.Create(kTemplate.id, &owner));
    for (const int id : dialog.bindIds) {
        CWnd& member = dialog.Member(id);
        EXPECT_TRUE(member.HasWindow()) << id;
        // GetDlgItem now answers the member itself, not a placeholder.
        EXPECT_EQ(dialog.GetDlgItem(id), &member) << id;
        EXPECT_EQ(member.GetDlgCtrlID(), id);
        EXPECT_EQ(member.GetParent(), &dialog) << id;
    }
    // Each placeholder is gone: one window per id.
    EXPECT_EQ(IdsInChildOrder(dialog), kTemplateOrder);
}

TEST_F(DialogDataExchange, TheMemberTakesThePlaceholdersStyleTextAndGeometry) {
    ASSERT_TRUE(dialog.Create(kTemplate.id, &owner));
    for (const int id : dialog.bindIds) {
        const PlaceholderState& placeholder = dialog.placeholders.at(id);
        CWnd& member = dialog.Member(id);
        EXPECT_EQ(member.Widget()->geometry(), placeholder.geometry) << id;
        EXPECT_EQ(member.GetWindowText(), placeholder.text) << id;
        EXPECT_TRUE(member.Widget()->isVisibleTo(&dialog)) << id;
    }
    // ES_RIGHT in the copied style shows up as right alignment of the edit widget.
    EXPECT_EQ(dialog.edit.GetStyle(), kItems[1].style);
    EXPECT_EQ(dialog.edit.GetWindowText(), "0.25");
    EXPECT_EQ(dialog.edit.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(dialog.check.GetWindowText(), "Видимый");
}

// Text, enabled state and visibility changed on the placeholders must survive the swap, in the
// widget and in the style bits alike.
TEST_F(DialogDataExchange, TheMemberKeepsWhatTheProgramDidToThePlaceholderBeforeBinding) {
    dialog.beforeBinding = [](ExchangeDialog& d) {
        d.GetDlgItem(kEditId)->SetWindowText("7.5");
        d.GetDlgItem(kEditId)->EnableWindow(FALSE);
        d.GetDlgItem(kCheckId)->ShowWindow(SW_HIDE);
    };
    ASSERT_TRUE(dialog.Create(kTemplate.id, &owner));
    EXPECT_EQ(dialog.edit.GetWindowText(), "7.5");
    EXPECT_FALSE(dialog.edit.IsWindowEnabled());
    EXPECT_TRUE(dialog.edit.GetStyle() & WS_DISABLED);
    EXPECT_FALSE(dialog.check.Widget()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.check.GetStyle() & WS_VISIBLE);
}

TEST_F(DialogDataExchange, TheMemberTakesThePlaceholdersPlaceInTabAndStackingOrder) {
    // One id alone, two ids with an unbound one between them, and all four in reverse order; each
    // time the result is the full template order.
    for (const std::vector<int>& bound : {std::vector<int>{kEditId}, std::vector<int>{kLabelId, kCheckId},
                                          std::vector<int>{kCheckId, kSpinId, kEditId, kLabelId}}) {
        // A fresh dialog for each set, because bindIds must be set before Create.
        ExchangeDialog partly;
        partly.bindIds = bound;
        ASSERT_TRUE(partly.Create(kTemplate.id, &owner));
        // The set sizes 1, 2 and 4 differ, so the size tells which set failed.
        EXPECT_EQ(IdsInChildOrder(partly), kTemplateOrder) << bound.size();
        EXPECT_EQ(IdsInFocusChain(partly), kTemplateOrder) << bound.size();
    }
}

TEST_F(DialogDataExchange, TheSpinKeepsItsBuddyWhicheverOfTheTwoIsBoundFirst) {
    // The edit before the spin, the spin before the edit, and the spin alone, where its buddy must
    // be the edit's placeholder.
    for (const std::vector<int>& bound : {std::vector<int>{kEditId, kSpinId},
                                          std::vector<int>{kSpinId, kEditId}, std::vector<int>{kSpinId}}) {
        ExchangeDialog partly;
        partly.bindIds = bound;
        ASSERT_TRUE(partly.Create(kTemplate.id, &owner));
        // Whichever window holds the id now, the bound edit or its placeholder.
        const CWnd* editWindow = partly.GetDlgItem(kEditId);
        EXPECT_EQ(partly.spin.GetBuddy(), editWindow) << bound.front();
        // Neither is placed again: the edit is narrowed by the spin's width once.
        EXPECT_EQ(editWindow->Widget()->geometry(), partly.placeholders.at(kEditId).geometry)
            << bound.front();
        // The spin too stays where it stood before binding.
        EXPECT_EQ(partly.spin.geometry(), partly.placeholders.at(kSpinId).geometry) << bound.front();
    }
}

TEST_F(DialogDataExchange, ABoundMemberReportsToTheDialog) {
    ASSERT_TRUE(dialog.Create(kTemplate.id, &owner));
    // Clears anything recorded during Create so only this change counts.
    dialog.commandCodes.clear();
    dialog.edit.SetWindowText("3");
    // The one command is EN_CHANGE from the edit's id, reaching the dialog through the member's
    // own window.
    EXPECT_EQ(dialog.commandCodes, std::vector<UINT>{MAKEWPARAM(kEditId, EN_CHANGE)});
}

TEST_F(DialogDataExchange, BindingDoesNotTellTheDialogOfTheTextItTakesOver) {
    ASSERT_TRUE(dialog.Create(kTemplate.id, &owner));
    // Copying the placeholder's text into a member raises no EN_CHANGE, so nothing at all is
    // recorded.
    EXPECT_TRUE(dialog.commandCodes.empty());
}

TEST_F(DialogDataExchange, SavingAndABoundMemberLeaveTheWindowsAsTheyAre) {
    // Nothing is bound at Create, so every item stays a placeholder.
    dialog.bindIds = {};
    ASSERT_TRUE(dialog.Create(kTemplate.id, &owner));
    CWnd* placeholder = dialog.GetDlgItem(kEditId);

    dialog.bindIds = {kEditId};
    // A saving exchange binds nothing: the member stays without a window and the placeholder stays
    // in place.
    dialog.UpdateData(TRUE);
    EXPECT_FALSE(dialog.edit.HasWindow());
    EXPECT_EQ(dialog.GetDlgItem(kEditId), placeholder);

    // A loading exchange binds the edit.
    dialog.UpdateData(FALSE);
    ASSERT_TRUE(dialog.edit.HasWindow());
    // A second load finds the member already bound and adds no second window for the id.
    dialog.UpdateData(FALSE);
    EXPECT_EQ(dialog.GetDlgItem(kEditId), &dialog.edit);
    EXPECT_EQ(IdsInChildOrder(dialog), kTemplateOrder);
}

TEST_F(DialogDataExchange, AMissingIdIsAProgrammingErrorThatLeavesTheMemberWithoutAWindow) {
    ASSERT_TRUE(dialog.Create(kTemplate.id, &owner));
    // FALSE makes this a loading exchange.
    CDataExchange exchange(&dialog, FALSE);
    // In debug builds the call must die with this message; otherwise it must run without dying,
    // and either way the member gets no window.
    EXPECT_DEBUG_DEATH(DDX_Control(&exchange, kMissingId, dialog.unboundMember), "no control with this id");
    EXPECT_FALSE(dialog.unboundMember.HasWindow());
}

} // namespace
