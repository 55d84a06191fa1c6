#pragma once

// The user of the multi-selection channel pages, offscreen: a sheet run modally and acted on, rows of the
// channel list clicked with the modifiers held, items chosen in combo boxes.

#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/dialogs/PropertyPage.h"
#include "platform/ui/dialogs/PropertySheet.h"
#include "resources/dialogs/DialogIds.h"
#include "tests/support/DialogItems.h"
#include "tests/support/ModalUser.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

namespace channelpage {

using testsupport::Item;

inline CDialog& ActivePage(CPropertySheet& sheet) {
    return *sheet.GetActivePage();
}

inline CListBox& ChannelList(CDialog& page) {
    return Item<CListBox>(page, IDC_CHANNEL_PAGE_LIST);
}

inline std::vector<std::string> Lines(CListBox& list) {
    std::vector<std::string> lines;
    for (int line = 0; line < list.GetCount(); ++line) {
        std::string text;
        list.GetText(line, text);
        lines.push_back(text);
    }
    return lines;
}

// A left click on the line, with the modifiers held.
inline void ClickLine(CListBox& list, int line, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    CRect rect;
    ASSERT_NE(list.GetItemRect(line, &rect), LB_ERR);
    const QPoint at = QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2) -
                      list.viewport()->geometry().topLeft();
    testsupport::SendMouse(*list.viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton,
                           modifiers);
    testsupport::SendMouse(*list.viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton,
                           modifiers);
}

// Lines first .. last selected as the user does: a click on the first, a Shift click on the last.
inline void SelectLines(CDialog& page, int first, int last) {
    CListBox& list = ChannelList(page);
    list.scrollToTop();
    ClickLine(list, first);
    if (last != first)
        ClickLine(list, last, Qt::ShiftModifier);
}

// The user picks the item from the open list.
inline void Choose(CComboBox& box, int item) {
    box.setCurrentIndex(item);
    emit box.activated(item);
}

// The user presses the sheet's button named text ("OK", "Отмена", "Применить").
inline void PressSheetButton(CPropertySheet& sheet, const char* text) {
    for (QPushButton* button : sheet.findChildren<QPushButton*>())
        if (button->text() == QString::fromUtf8(text))
            button->click();
}

// Runs the sheet that open shows: the user acts on it, then presses the sheet's button named end ("OK" or
// "Отмена"). Answers what open answers.
inline int RunSheet(const std::function<int()>& open, const std::function<void(CPropertySheet&)>& user,
                    const char* end = "OK") {
    testsupport::ModalUser modal;
    modal.Then<CPropertySheet>([&](CPropertySheet& sheet) {
        user(sheet);
        PressSheetButton(sheet, end);
    });
    const int result = open();
    EXPECT_TRUE(modal.Done());
    return result;
}

} // namespace channelpage
