/*
 * Checks that BuildDialogItems turns a fixed table of item templates into child windows of a
 * recording window. Each item must become an object of the framework class for its kind, keep its
 * style bits exactly, show its text, visibility and enabled state, and stand at its rectangle
 * converted from dialog units to pixels. Items are created in template order, so the Qt child list
 * and the Tab focus chain both follow the table. An auto-buddy up-down must attach to the item
 * before it and take over that item's right end. SetUp builds the items afresh for every test.
 */
#include "platform/ui/dialogs/DialogBuilder.h"
#include "platform/core/ShellServices.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/ListCtrl.h"
#include "platform/ui/controls/SpinButtonCtrl.h"
#include "platform/ui/controls/Static.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using enum DialogItemKind;

// Every item but 17 carries both bits; 17 leaves out WS_VISIBLE and adds WS_DISABLED so a hidden,
// disabled item is covered too.
constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;

// The up-down 12 comes right after edit 11, so auto-buddy pairs them; up-down 18 has no
// UDS_AUTOBUDDY and so gets no buddy.
constexpr DialogItemTemplate kItems[] = {
    {10, Static, kShown | SS_RIGHT, {5, 6, 40, 8}, "Масштаб:"},
    {11, Edit, kShown | WS_TABSTOP | WS_BORDER | ES_RIGHT, {50, 4, 60, 12}, "1.50"},
    {12, UpDown, kShown | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS, {110, 4, 10, 12}, ""},
    {13, Button, kShown | WS_TABSTOP | BS_AUTOCHECKBOX, {5, 20, 60, 10}, "Флажок"},
    {14, ComboBox, kShown | WS_TABSTOP | CBS_DROPDOWNLIST, {70, 20, 60, 12}, ""},
    {15, ListBox, kShown | WS_TABSTOP | WS_BORDER | LBS_NOTIFY | LBS_EXTENDEDSEL, {5, 36, 60, 40}, ""},
    {16, ListView, kShown | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL, {70, 36, 60, 40}, ""},
    {17, Edit, WS_CHILD | WS_DISABLED | WS_TABSTOP | WS_BORDER, {5, 80, 40, 12}, "скрыто"},
    {18, UpDown, kShown, {50, 80, 10, 12}, ""},
    {IDOK, Button, kShown | WS_TABSTOP | BS_DEFPUSHBUTTON, {70, 80, 28, 14}, "OK"},
    {IDCANCEL, Button, kShown | WS_TABSTOP | BS_PUSHBUTTON, {102, 80, 28, 14}, "Отмена"},
};

constexpr DialogTemplate kTemplate{
    .id = 9201, .caption = "Сборка", .rect = {0, 0, 140, 100}, .items = kItems};

// Fixed base units keep the expected pixels free of the font. A horizontal edge is scaled by 6/4
// and a vertical one by 14/8: edit 11 at {50, 4, 60, 12} has left 75, top 7, right (50 + 60) * 6 /
// 4 = 165 and bottom 16 * 14 / 8 = 28.
constexpr DialogBaseUnits kUnits{.x = 6, .y = 14};

// Uses left + width rather than QRect::right(), which is one less, so the edges are exclusive like
// those ToPixels gives.
CRect RectOf(const CWnd& window) {
    const QRect geometry = window.Widget()->geometry();
    return {geometry.left(), geometry.top(), geometry.left() + geometry.width(),
            geometry.top() + geometry.height()};
}

class DialogBuilder : public testing::Test {
protected:
    void SetUp() override { BuildDialogItems(dialog, kTemplate, kUnits); }

    CWnd* Item(int id) const { return dialog.GetDlgItem(id); }

    // The dialog's controls in the order of the widget list (creation and stacking order).
    std::vector<int> IdsInChildOrder() const {
        std::vector<int> ids;
        // children() lists every QObject under the dialog in creation order; any that FromWidget
        // does not map to a framework window is skipped.
        for (QObject* child : dialog.children())
            if (CWnd* window = CWnd::FromWidget(qobject_cast<QWidget*>(child)))
                ids.push_back(window->GetDlgCtrlID());
        return ids;
    }
    // The dialog's controls in the order Tab walks them, whatever their focus policy.
    std::vector<int> IdsInFocusChain() const {
        std::vector<int> ids;
        // Walks the ring from the dialog back round to itself; the parentWidget check keeps out
        // widgets in the chain that are not direct children of the dialog.
        for (QWidget* widget = dialog.nextInFocusChain(); widget != &dialog;
             widget = widget->nextInFocusChain())
            if (CWnd* window = CWnd::FromWidget(widget); window && widget->parentWidget() == &dialog)
                ids.push_back(window->GetDlgCtrlID());
        return ids;
    }

    testsupport::RecordingWindow dialog;
};

TEST_F(DialogBuilder, MakesEachItemAWindowOfTheFrameworkClassOfItsKind) {
    const std::vector<std::pair<int, std::function<bool(CWnd*)>>> expected = {
        {10, [](CWnd* w) { return dynamic_cast<CStatic*>(w) != nullptr; }},
        {11, [](CWnd* w) { return dynamic_cast<CEdit*>(w) != nullptr; }},
        {12, [](CWnd* w) { return dynamic_cast<CSpinButtonCtrl*>(w) != nullptr; }},
        {13, [](CWnd* w) { return dynamic_cast<CButton*>(w) != nullptr; }},
        {14, [](CWnd* w) { return dynamic_cast<CComboBox*>(w) != nullptr; }},
        {15, [](CWnd* w) { return dynamic_cast<CListBox*>(w) != nullptr; }},
        {16, [](CWnd* w) { return dynamic_cast<CListCtrl*>(w) != nullptr; }},
        {IDOK, [](CWnd* w) { return dynamic_cast<CButton*>(w) != nullptr; }},
    };
    for (const auto& [id, isOfClass] : expected) {
        CWnd* item = Item(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(item->HasWindow()) << id;
        EXPECT_TRUE(isOfClass(item)) << id;
        EXPECT_EQ(item->GetParent(), &dialog) << id;
    }
}

TEST_F(DialogBuilder, GivesEachItemItsStyleTextAndVisibility) {
    for (const DialogItemTemplate& item : kItems) {
        CWnd* window = Item(item.id);
        ASSERT_NE(window, nullptr) << item.id;
        // Compared exactly, so the builder may neither add nor drop style bits.
        EXPECT_EQ(window->GetStyle(), item.style) << item.id;
        // Asked relative to the dialog, since the dialog itself is never shown here.
        EXPECT_EQ(window->Widget()->isVisibleTo(&dialog), (item.style & WS_VISIBLE) != 0) << item.id;
        EXPECT_EQ(window->Widget()->isEnabled(), (item.style & WS_DISABLED) == 0) << item.id;
    }
    for (const DialogItemTemplate& item : kItems) {
        // Only statics, edits and buttons have their text checked; the other kinds have empty
        // template text.
        if (item.kind != UpDown && item.kind != ComboBox && item.kind != ListBox && item.kind != ListView) {
            EXPECT_EQ(Item(item.id)->GetWindowText(), item.text) << item.id;
        }
    }
}

TEST_F(DialogBuilder, PlacesItemsAtTheirRectanglesInPixels) {
    for (const DialogItemTemplate& item : kItems) {
        if (item.kind == UpDown || item.id == 11)
            continue; // the aligned spin moves and narrows its buddy; below
        // For IDOK at {70, 80, 28, 14}: left 70 * 6 / 4 = 105, top 80 * 14 / 8 = 140, right 98 * 6
        // / 4 = 147, bottom 94 * 14 / 8 = 164.5, rounded to 165.
        const CRect expected = kUnits.ToPixels(item.rect);
        EXPECT_EQ(RectOf(*Item(item.id)), expected) << item.id;
    }
}

TEST_F(DialogBuilder, CreatesItemsInTemplateOrderForStackingAndTab) {
    std::vector<int> templateOrder;
    for (const DialogItemTemplate& item : kItems)
        templateOrder.push_back(item.id);
    EXPECT_EQ(IdsInChildOrder(), templateOrder);
    // The static and the up-downs have no WS_TABSTOP, yet still stand in the chain at their
    // template place.
    EXPECT_EQ(IdsInFocusChain(), templateOrder);
}

TEST_F(DialogBuilder, AnAutoBuddySpinServesTheItemBeforeItAndStandsAtItsRightEdge) {
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(Item(12));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetBuddy(), Item(11));
    const QRect edit = Item(11)->Widget()->geometry();
    const QRect spinRect = spin->geometry();
    // The template edit spans pixels 75 to 165. The aligned spin keeps the edit's left edge,
    // begins just after the edit's new right edge and ends at 165, so its own template rectangle
    // is ignored and the edit loses the spin's width.
    const CRect templateEdit = kUnits.ToPixels(kItems[1].rect);
    EXPECT_EQ(edit.left(), templateEdit.left);
    // QRect::right() is inclusive, so + 1 gives the edit's exclusive right edge: no gap lies
    // between the two.
    EXPECT_EQ(spinRect.left(), edit.right() + 1);
    EXPECT_EQ(spinRect.right() + 1, templateEdit.right);
    EXPECT_EQ(spinRect.top(), edit.top());
    EXPECT_EQ(spinRect.height(), edit.height());

    // Item 18 lacks UDS_AUTOBUDDY, so nothing is attached to it.
    auto* plainSpin = dynamic_cast<CSpinButtonCtrl*>(Item(18));
    ASSERT_NE(plainSpin, nullptr);
    EXPECT_EQ(plainSpin->GetBuddy(), nullptr);
}

} // namespace
