/*
 * Tests a Qt widget that is also a CWnd. It has a window only after Attach, and is found by its
 * control ID until the widget is deleted. Its notifications go as WM_COMMAND or WM_NOTIFY to the
 * nearest CWnd above it, past plain Qt containers. Without a parent they go to its owner, and they
 * are dropped when neither exists or the owner is gone. A control whose OnChildNotify handles a
 * notification keeps it from the parent. Geometry, enabling and fonts are checked as well: a
 * window's font reaches its controls, and a null font gives back the application's.
 */
#include "platform/core/DeviceContext.h"
#include "platform/ui/Wnd.h"
#include "tests/support/RecordingWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QWidget>

#include <memory>
#include <string>

namespace {

using testsupport::RecordingWindow;

constexpr int kControlId = 1201;

// A control as control classes are written: no window until it is made or bound to its template item.
class ProbeControl : public QWidget, public CWnd {
public:
    // Passes its own widget to the CWnd base.
    explicit ProbeControl(QWidget* parent = nullptr) : QWidget(parent), CWnd(this, false) {}

    // Whether the control takes its own notifications, as the library's controls do.
    bool consumes = false;
    // Counts the notifications OnChildNotify took when consumes was set.
    int consumed = 0;

protected:
    // Returning TRUE keeps the notification from the parent, and the 9 written to result becomes
    // NotifyParent's return value for an NMHDR.
    BOOL OnChildNotify(UINT, WPARAM, LPARAM, LRESULT* result) override {
        if (!consumes)
            return FALSE;
        ++consumed;
        *result = 9;
        return TRUE;
    }
};

TEST(ControlWindow, HasAWindowOnlyOnceMadeAndWhileItsWidgetLives) {
    RecordingWindow dialog;
    auto* control = new ProbeControl(&dialog);
    control->SetDlgCtrlID(kControlId);
    EXPECT_FALSE(control->HasWindow());
    // Before Attach there is no window, so SetTimer returns 0, yet FromWidget already maps the
    // widget to this CWnd.
    EXPECT_EQ(control->SetTimer(1, 100), 0u);
    EXPECT_EQ(CWnd::FromWidget(control), control);
    control->Attach();
    EXPECT_TRUE(control->HasWindow());
    EXPECT_EQ(dialog.GetDlgItem(kControlId), control);

    delete control;
    // Deleting the widget removes it from the dialog's lookup, so GetDlgItem gives null rather
    // than the freed control.
    EXPECT_EQ(dialog.GetDlgItem(kControlId), nullptr);
}

TEST(ControlWindow, NotifiesTheNearestWindowAboveItThroughQtContainers) {
    RecordingWindow dialog;
    auto* group = new QGroupBox(&dialog); // a container that is no window of the program
    ProbeControl control(group);
    control.SetDlgCtrlID(kControlId);
    control.Attach();

    // The QGroupBox is no CWnd, so GetParent skips it and reaches the dialog.
    EXPECT_EQ(control.GetParent(), &dialog);
    EXPECT_EQ(dialog.GetDlgItem(kControlId), &control);
    control.NotifyParent(EN_CHANGE);
    NMHDR header{.code = NM_DBLCLK};
    control.NotifyParent(header);

    ASSERT_EQ(dialog.Messages().size(), 2u);
    EXPECT_EQ(dialog.Messages()[0].message, WM_COMMAND);
    // MAKEWPARAM packs the control ID 1201 into the low word and EN_CHANGE into the high word.
    EXPECT_EQ(dialog.Messages()[0].wParam, MAKEWPARAM(kControlId, EN_CHANGE));
    EXPECT_EQ(dialog.Messages()[1].message, WM_NOTIFY);
    EXPECT_EQ(dialog.Messages()[1].notifyCode, NM_DBLCLK);
    // NotifyParent fills the sender's ID and window into the caller's header.
    EXPECT_EQ(header.idFrom, static_cast<UINT_PTR>(kControlId));
    EXPECT_EQ(header.hwndFrom, &control);
}

TEST(ControlWindow, AControlThatConsumesItsNotificationKeepsItFromItsParent) {
    RecordingWindow dialog;
    ProbeControl control(&dialog);
    control.Attach();
    control.consumes = true;

    control.NotifyParent(BN_CLICKED);
    NMHDR header{.code = LVN_ITEMCHANGED};
    EXPECT_EQ(control.NotifyParent(header), 9);

    // Both the WM_COMMAND and the WM_NOTIFY path went through OnChildNotify, hence 2 and nothing
    // recorded by the dialog.
    EXPECT_EQ(control.consumed, 2);
    EXPECT_TRUE(dialog.Messages().empty());
}

TEST(ControlWindow, WithoutAParentTheOwnerIsNotifiedAndWithNeitherNothingIs) {
    RecordingWindow owner;
    ProbeControl control;
    control.Attach();
    control.NotifyParent(BN_CLICKED); // nobody to tell: dropped

    control.SetOwner(&owner);
    EXPECT_EQ(control.GetParentOrOwner(), &owner);
    control.NotifyParent(BN_CLICKED);
    ASSERT_EQ(owner.Messages().size(), 1u);

    {
        auto gone = std::make_unique<RecordingWindow>();
        control.SetOwner(gone.get());
    }
    // Destroying the owner clears the control's owner pointer, so the next notification finds
    // nobody and the count stays 1.
    EXPECT_EQ(control.GetOwner(), nullptr);
    control.NotifyParent(BN_CLICKED);
    EXPECT_EQ(owner.Messages().size(), 1u);
}

TEST(ControlWindow, APlaceInTheParentAndTheScreenAgree) {
    RecordingWindow dialog;
    dialog.move(100, 50);
    ProbeControl control(&dialog);
    control.Attach();
    control.MoveWindow({10, 20, 110, 45});

    CRect client;
    control.GetClientRect(&client);
    // The rectangle from (10,20) to (110,45) gives a client area 100 wide and 25 high, starting at
    // the origin.
    EXPECT_EQ(client, (CRect{0, 0, 100, 25}));
    CRect window;
    control.GetWindowRect(&window);
    CPoint corner{0, 0};
    control.ClientToScreen(&corner);
    // The window's top-left on the screen is the client origin, so the control has no frame;
    // mapping the point back yields (0,0).
    EXPECT_EQ(window.TopLeft(), corner);
    control.ScreenToClient(&corner);
    EXPECT_EQ(corner, (CPoint{0, 0}));

    // As in Win32, EnableWindow returns nonzero only if the window was disabled before the call:
    // disabling an enabled one gives FALSE, and enabling it again gives TRUE.
    EXPECT_TRUE(control.EnableWindow(FALSE) == FALSE);
    EXPECT_FALSE(control.IsWindowEnabled());
    EXPECT_TRUE(control.EnableWindow(TRUE));
}

// The character cell (ascent and descent) of the font at a pixel size, as the widget shows it.
int CellAt(QFont font, int pixelSize, QWidget& widget) {
    // The font is taken by value, so setting the pixel size leaves the caller's font unchanged.
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font, &widget);
    return metrics.ascent() + metrics.descent();
}

TEST(ControlWindow, SetFontShowsTheTextInTheFaceWeightAndHeightTheFontAsksFor) {
    struct FontCase {
        const char* name;
        int height;
        int weight;
        const char* face;
        // The cell the font's pixel size is the largest to fit in; 0: the pixel size is -height.
        int cell;
    };
    // A positive height is the character cell, a negative one the character size itself, and 0 the
    // stock height with the default family.
    const FontCase cases[] = {
        {"a cell of 14 pixels", 14, FW_NORMAL, "Arial", 14},
        {"characters of 20 pixels", -20, FW_BOLD, "Arial", 0},
        {"the stock height and face", 0, FW_NORMAL, "", 12},
    };
    RecordingWindow dialog;
    ProbeControl control(&dialog);
    control.Attach();
    for (const FontCase& c : cases) {
        CFont font;
        font.CreateFont(c.height, 0, c.weight, c.face);
        control.SetFont(&font);
        const QFont shown = control.font();
        EXPECT_EQ(shown.family().toStdString(),
                  *c.face ? std::string(c.face) : QFont().defaultFamily().toStdString())
            << c.name;
        EXPECT_EQ(shown.weight(), c.weight == FW_BOLD ? QFont::Bold : QFont::Normal) << c.name;
        if (c.cell == 0) {
            // For a height of -20 the shown pixel size must be exactly 20.
            EXPECT_EQ(shown.pixelSize(), -c.height) << c.name;
            continue;
        }
        // The pixel size must be the largest whose cell fits: at that size the cell is at most 14,
        // and one pixel larger it exceeds 14.
        EXPECT_LE(CellAt(shown, shown.pixelSize(), control), c.cell) << c.name;
        EXPECT_GT(CellAt(shown, shown.pixelSize() + 1, control), c.cell) << c.name;
    }
}

TEST(ControlWindow, AWindowsFontReachesItsControlsAndNoFontGivesTheApplicationsBack) {
    RecordingWindow dialog;
    ProbeControl control(&dialog);
    control.Attach();
    CFont font;
    font.CreateFont(14, 0, FW_BOLD, "Arial");

    // The font set on the dialog is expected to reach the attached control as well.
    dialog.SetFont(&font);
    EXPECT_EQ(control.font().family(), "Arial");
    EXPECT_EQ(control.font().weight(), QFont::Bold);

    // A null font resets both the dialog and its control to the application's font.
    dialog.SetFont(nullptr);
    EXPECT_EQ(dialog.font(), QApplication::font());
    EXPECT_EQ(control.font(), QApplication::font());
}

} // namespace
