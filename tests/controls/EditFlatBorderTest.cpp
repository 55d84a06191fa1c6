/*
 * Paints the flat edits and the flat spin into images and checks border pixels against the
 * highlight, shadow and face colors in each state: idle, hovered, focused and disabled. A plain
 * flat edit draws rings around its client area. The stepping edit paired with a spin leaves its
 * right side open and shares its lit state with the spin, so moving the mouse from one onto the
 * other keeps both lit and focus in the edit lights the spin. One test also checks that the flat
 * fixed-decimals edit caps its decimals, formats and refuses keys like the plain fixed-decimals
 * edit.
 */
#include "controls/KorvFlatEdit.h"
#include "controls/KorvFlatFREdit.h"
#include "controls/KorvFlatFREditWithSpin.h"
#include "controls/KorvFlatSpinButtonCtrl.h"
#include "platform/core/RegisteredMessages.h"
#include "tests/controls/EditEvents.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

namespace {

using namespace edittest;
using testsupport::RecordingWindow;

constexpr UINT kEditId = 1001;
constexpr UINT kSpinId = 1002;
// The edits are 100 x 22 pixels: their client area is (2, 2) to (98, 20), W = 96 and H = 18.
constexpr int kWidth = 100;
constexpr int kHeight = 22;
// Row 11, halfway down, where side pixels are read away from the corners.
constexpr int kMiddle = kHeight / 2;

class FlatEdit : public testing::Test {
protected:
    // Asserted so that no test runs against an edit that failed to create; the edit sits at (10,
    // 10) inside the window.
    void SetUp() override {
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE, CRect{10, 10, 10 + kWidth, 10 + kHeight}, &m_window,
                                  kEditId));
        m_window.show();
    }
    // Declared first, so it is constructed before the window and edit and destroyed after them,
    // covering all painting they do.
    DistinctSystemColors m_colors;
    RecordingWindow m_window;
    CKorvFlatEdit m_edit;
};

// Idle: the inner ring one pixel in (x = 1 and 98, y = 1 and 20) is highlight, and the outer ring
// at x = 0 and 99 and y = 0 and 21 stays face.
TEST_F(FlatEdit, ShowsALightInnerRingWhileNeitherHoveredNorFocused) {
    const QImage image = Painted(m_edit);
    EXPECT_EQ(PixelAt(image, 1, kMiddle), kHighlight);
    EXPECT_EQ(PixelAt(image, kWidth - 2, kMiddle), kHighlight);
    EXPECT_EQ(PixelAt(image, kWidth / 2, 1), kHighlight);
    EXPECT_EQ(PixelAt(image, kWidth / 2, kHeight - 2), kHighlight);
    EXPECT_EQ(PixelAt(image, 0, kMiddle), kFace);
    EXPECT_EQ(PixelAt(image, kWidth - 1, kHeight - 1), kFace);
}

// Hovered, the outer ring is sunk: shadow on the top and left, highlight on the right and bottom,
// and the inner ring turns to face. The leave restores the idle look.
TEST_F(FlatEdit, SinksItsOuterRingUnderTheMouseAndComesBackWhenItLeaves) {
    MoveMouse(m_edit, {20, kMiddle});
    ASSERT_TRUE(m_edit.IsHovered());
    QImage image = Painted(m_edit);
    EXPECT_EQ(PixelAt(image, 0, kMiddle), kShadow);
    EXPECT_EQ(PixelAt(image, kWidth / 2, 0), kShadow);
    EXPECT_EQ(PixelAt(image, kWidth - 1, kMiddle), kHighlight);
    EXPECT_EQ(PixelAt(image, kWidth / 2, kHeight - 1), kHighlight);
    EXPECT_EQ(PixelAt(image, 1, kMiddle), kFace);

    MouseLeaves(m_edit);
    EXPECT_FALSE(m_edit.IsHovered());
    image = Painted(m_edit);
    EXPECT_EQ(PixelAt(image, 0, kMiddle), kFace);
    EXPECT_EQ(PixelAt(image, 1, kMiddle), kHighlight);
    // Tracking is asked for again after the leave.
    MoveMouse(m_edit, {20, kMiddle});
    EXPECT_TRUE(m_edit.IsHovered());
}

// Focus alone gives the same sunk outer ring as hover, checked here on the left side.
TEST_F(FlatEdit, SinksWhileFocused) {
    SendFocus(m_edit, true);
    EXPECT_EQ(PixelAt(Painted(m_edit), 0, kMiddle), kShadow);
    SendFocus(m_edit, false);
    EXPECT_EQ(PixelAt(Painted(m_edit), 0, kMiddle), kFace);
}

// The mouse is moved over the disabled edit so the check also shows hover has no effect: the inner
// ring, corners included, is shadow and the outer ring is face.
TEST_F(FlatEdit, DisabledShowsAOnePixelShadowRingAndNoHoverLook) {
    m_edit.EnableWindow(FALSE);
    MoveMouse(m_edit, {20, kMiddle});
    const QImage image = Painted(m_edit);
    for (const QPoint ring1 :
         {QPoint(1, kMiddle), QPoint(kWidth - 2, kMiddle), QPoint(kWidth / 2, 1),
          QPoint(kWidth / 2, kHeight - 2), QPoint(1, 1), QPoint(kWidth - 2, kHeight - 2)})
        EXPECT_EQ(PixelAt(image, ring1.x(), ring1.y()), kShadow) << ring1.x() << "," << ring1.y();
    for (const QPoint ring2 : {QPoint(0, kMiddle), QPoint(kWidth - 1, kMiddle), QPoint(kWidth / 2, 0)})
        EXPECT_EQ(PixelAt(image, ring2.x(), ring2.y()), kFace) << ring2.x() << "," << ring2.y();
}

// SetDecimals(7) still formats 3.14159 as "3.14", so the count is capped at 2. A typed '5' then
// leaves the text unchanged and records exactly one shell call, and the value reads back as 3.14.
TEST(FlatFixedDecimalsEdit, FiltersAndFormatsAsTheFixedDecimalsEdit) {
    testsupport::RecordingShell shell;
    // Installed so the refused key's shell call is recorded; removed at the end of the test.
    platform::InstallShellServices(&shell);
    RecordingWindow window;
    CKorvFlatFREdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, kWidth, kHeight}, &window, kEditId));
    edit.SetDecimals(7);
    edit.SetValue(3.14159);
    EXPECT_EQ(edit.GetWindowText(), "3.14");
    Type(edit, Qt::Key_5, "5");
    EXPECT_EQ(edit.GetWindowText(), "3.14");
    EXPECT_EQ(shell.Calls().size(), 1u);
    EXPECT_DOUBLE_EQ(edit.GetValue(), 3.14);
    platform::InstallShellServices(nullptr);
}

// A flat stepping edit and its flat spin, side by side as the tool windows hold them.
class FlatEditWithSpin : public testing::Test {
protected:
    void SetUp() override {
        // Created 16 pixels wider than kWidth; MouseMovingFromEditOntoSpinKeepsBothLit asserts the
        // edit ends up kWidth wide, the right-aligned buddy spin taking its 16 pixels.
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE, CRect{10, 10, 10 + kWidth + 16, 10 + kHeight},
                                  &m_window, kEditId));
        ASSERT_TRUE(m_spin.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
                                  CRect{0, 0, 16, kHeight}, &m_window, kSpinId));
        // Links the edit to this spin; the shared hover and focus looks below depend on it.
        m_edit.SetSpin(&m_spin);
        m_window.show();
    }
    // The shared lit state: true only when both controls report hovered.
    bool BothHovered() const { return m_edit.IsHovered() && m_spin.IsHovered(); }

    DistinctSystemColors m_colors;
    RecordingWindow m_window;
    CKorvFlatFREditWithSpin m_edit;
    CKorvFlatSpinButtonCtrl m_spin;
};

// Width asserted first, since every pixel position below assumes the 100-pixel edit. Hovering
// either control lights both, and leaving either one unlights both.
TEST_F(FlatEditWithSpin, MouseMovingFromEditOntoSpinKeepsBothLit) {
    ASSERT_EQ(m_edit.width(), kWidth);
    MoveMouse(m_edit, {20, kMiddle});
    EXPECT_TRUE(BothHovered());
    MouseLeaves(m_edit);
    EXPECT_FALSE(m_edit.IsHovered());
    EXPECT_FALSE(m_spin.IsHovered());
    MoveMouse(m_spin, {8, kMiddle});
    EXPECT_TRUE(BothHovered());
    MouseLeaves(m_spin);
    EXPECT_FALSE(m_edit.IsHovered());
    EXPECT_FALSE(m_spin.IsHovered());
    // The edit asks for tracking again after the spin's leave.
    MoveMouse(m_edit, {20, kMiddle});
    EXPECT_TRUE(BothHovered());
}

// Focus in the edit lights the spin, and losing it unlights the spin.
TEST_F(FlatEditWithSpin, EditHandsItsFocusToTheSpin) {
    SendFocus(m_edit, true);
    EXPECT_TRUE(m_spin.IsLit());
    SendFocus(m_edit, false);
    EXPECT_FALSE(m_spin.IsLit());
}

// The open right side shows as face at x = 98 and 99 on row 11, while (99, 1) is highlight because
// the top line runs to the right edge.
TEST_F(FlatEditWithSpin, EditBorderIsOpenOnTheRightAndLitUnderTheMouse) {
    // Unlit: a light line one pixel out from the client area, on the top, left and bottom only.
    QImage image = Painted(m_edit);
    EXPECT_EQ(PixelAt(image, 1, kMiddle), kHighlight);
    EXPECT_EQ(PixelAt(image, kWidth / 2, 1), kHighlight);
    EXPECT_EQ(PixelAt(image, kWidth / 2, kHeight - 2), kHighlight);
    EXPECT_EQ(PixelAt(image, kWidth - 1, 1), kHighlight);
    EXPECT_EQ(PixelAt(image, kWidth - 2, kMiddle), kFace);
    EXPECT_EQ(PixelAt(image, kWidth - 1, kMiddle), kFace);

    // Lit: shadow on the outer top and left, highlight on the outer bottom; the right stays open.
    MoveMouse(m_edit, {20, kMiddle});
    image = Painted(m_edit);
    EXPECT_EQ(PixelAt(image, 0, 0), kShadow);
    EXPECT_EQ(PixelAt(image, kWidth - 2, 0), kShadow);
    EXPECT_EQ(PixelAt(image, 0, kMiddle), kShadow);
    EXPECT_EQ(PixelAt(image, 0, kHeight - 1), kHighlight);
    EXPECT_EQ(PixelAt(image, kWidth - 2, kHeight - 1), kHighlight);
    // The polyline's end points are not drawn.
    EXPECT_EQ(PixelAt(image, kWidth - 1, kHeight - 1), kFace);
    EXPECT_EQ(PixelAt(image, kWidth - 1, kMiddle), kFace);
    // While lit, the inner line at x = 1 is not drawn.
    EXPECT_EQ(PixelAt(image, 1, kMiddle), kFace);
}

// Disabled: one shadow line runs down x = 1 from top to bottom and along the bottom row y = 21;
// the right side stays open and face.
TEST_F(FlatEditWithSpin, DisabledEditBorderIsAShadowLine) {
    m_edit.EnableWindow(FALSE);
    const QImage image = Painted(m_edit);
    EXPECT_EQ(PixelAt(image, 1, 1), kShadow);
    EXPECT_EQ(PixelAt(image, 1, kMiddle), kShadow);
    EXPECT_EQ(PixelAt(image, 1, kHeight - 1), kShadow);
    EXPECT_EQ(PixelAt(image, kWidth / 2, kHeight - 1), kShadow);
    EXPECT_EQ(PixelAt(image, kWidth - 2, kMiddle), kFace);
}

// Unlit, the spin has a highlight border at x = 0 (rows 1 to h - 2) and at x = w - 1, with face at
// the corner and inside. Focus in the edit sinks the outer border and raises two arrow frames,
// highlight at their top-left and shadow at their bottom-right. The upper frame ends on row 10 and
// the lower one starts on row h - 11.
TEST_F(FlatEditWithSpin, SpinBorderAndArrowFramesRiseWhenLit) {
    const int w = m_spin.width();
    const int h = m_spin.height();
    QImage image = Painted(m_spin);
    EXPECT_EQ(PixelAt(image, 0, 1), kHighlight);
    EXPECT_EQ(PixelAt(image, w - 1, kMiddle), kHighlight);
    EXPECT_EQ(PixelAt(image, 0, h - 2), kHighlight);
    EXPECT_EQ(PixelAt(image, 0, 0), kFace);
    EXPECT_EQ(PixelAt(image, 2, 2), kFace);

    SendFocus(m_edit, true);
    image = Painted(m_spin);
    EXPECT_EQ(PixelAt(image, 0, 0), kShadow);
    EXPECT_EQ(PixelAt(image, w - 2, 0), kShadow);
    EXPECT_EQ(PixelAt(image, w - 1, kMiddle), kHighlight);
    EXPECT_EQ(PixelAt(image, 0, h - 1), kHighlight);
    EXPECT_EQ(PixelAt(image, 2, 2), kHighlight);
    EXPECT_EQ(PixelAt(image, w - 3, 10), kShadow);
    EXPECT_EQ(PixelAt(image, 2, h - 11), kHighlight);
    EXPECT_EQ(PixelAt(image, w - 3, h - 3), kShadow);
}

// Disabled, the spin draws no arrow frames even while the focused edit would light it, and its
// border is shadow, checked at (0, 1) and the bottom-right corner.
TEST_F(FlatEditWithSpin, DisabledSpinShowsNoRaisedFramesEvenWithAFocusedEdit) {
    m_spin.EnableWindow(FALSE);
    SendFocus(m_edit, true);
    const QImage image = Painted(m_spin);
    EXPECT_EQ(PixelAt(image, 2, 2), kFace);
    EXPECT_EQ(PixelAt(image, m_spin.width() - 3, 10), kFace);
    EXPECT_EQ(PixelAt(image, 0, 1), kShadow);
    EXPECT_EQ(PixelAt(image, m_spin.width() - 1, m_spin.height() - 1), kShadow);
}

} // namespace
