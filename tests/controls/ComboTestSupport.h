#pragma once

// What the combo box tests share: a window to hold a box and record what it is told, the user's hands (keys,
// the wheel, clicks in the open list, the mouse coming and going) as real Qt events, and the system colours
// set to the classic scheme so that pixels can be told apart.

#include "platform/core/ControlNotifications.h"
#include "platform/core/SystemColors.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/controls/ComboBox.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <set>
#include <vector>

namespace combotest {

inline constexpr UINT kBoxId = 1201;
inline constexpr DWORD kDropDownList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST;
// The template style of the boxes that draw their rows and keep no strings.
inline constexpr DWORD kOwnerDrawnList = kDropDownList | CBS_OWNERDRAWFIXED;

using testsupport::PressKey;
using testsupport::ToQRgb;
using testsupport::TurnWheel;

// The button is held only while it is pressed.
inline void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    testsupport::SendMouse(widget, type, at, button, held);
}

// Opens the list as the user does and clicks the row in it.
inline void ChooseInOpenList(CComboBox& box, int row) {
    box.showPopup();
    QAbstractItemView& list = *box.view();
    const QPoint at = list.visualRect(list.model()->index(row, 0)).center();
    SendMouse(*list.viewport(), QEvent::MouseMove, at, Qt::NoButton);
    SendMouse(*list.viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(*list.viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

inline void MoveMouseOver(QWidget& widget) {
    SendMouse(widget, QEvent::MouseMove, QPoint(widget.width() / 2, widget.height() / 2), Qt::NoButton);
}

inline void MouseLeaves(QWidget& widget) {
    testsupport::SendLeave(widget);
}

inline void SendFocus(QWidget& widget, QEvent::Type type) {
    testsupport::SendFocus(widget, type == QEvent::FocusIn, Qt::TabFocusReason);
}

// The distinct colours of the image's rectangle.
inline std::set<QRgb> ColoursIn(const QImage& image, const QRect& rect) {
    std::set<QRgb> colours;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            colours.insert(image.pixel(x, y) | 0xFF000000u);
    return colours;
}

// A recording window holding one box of class Box, made as a dialog template makes it; the system colours
// are the classic scheme for the test's length.
template <typename Box>
class BoxInWindow : public testing::Test {
protected:
    void SetUp() override {
        for (int index = 0; index < kSystemColorCount; ++index)
            m_savedColors[static_cast<std::size_t>(index)] = GetSysColor(index);
        SetSystemColors(DefaultSystemColors());
        window.show();
        ASSERT_TRUE(box.Create(Style(), {10, 10, 170, 34}, &window, kBoxId));
    }
    void TearDown() override { SetSystemColors(m_savedColors); }

    virtual DWORD Style() const { return kDropDownList; }

    // The registered selection reports the box sent, each checked to carry the box's id and lParam 0.
    int SelChangeReports(UINT message) const {
        int reports = 0;
        for (const testsupport::ReceivedMessage& received : window.MessagesOf(message)) {
            EXPECT_EQ(received.wParam, kBoxId);
            EXPECT_EQ(received.lParam, 0);
            ++reports;
        }
        return reports;
    }
    // The native notifications with that code the window received.
    int NativeNotifications(WORD code) const {
        int count = 0;
        for (const testsupport::ReceivedMessage& received : window.MessagesOf(WM_COMMAND))
            if (received.wParam == MAKEWPARAM(static_cast<WORD>(kBoxId), code))
                ++count;
        return count;
    }

    testsupport::RecordingWindow window;
    Box box;

private:
    SystemColorTable m_savedColors{};
};

} // namespace combotest
