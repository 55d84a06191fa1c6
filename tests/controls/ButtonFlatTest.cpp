// The flat buttons: hover and lift, the toggle and radio states, the icons, and their faces on pixels.

#include "controls/KorvFlatColorButton.h"
#include "controls/KorvFlatSICButton.h"
#include "controls/KorvFlatSIRButton.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/IconResources.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/SystemColors.h"
#include "tests/controls/ButtonTestEvents.h"
#include "tests/support/RecordingDC.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace buttontests;
using testsupport::DrawCall;
using testsupport::RecordingDC;
using testsupport::RecordingWindow;

// One control id for the buttons here; where two buttons share a window, the second takes kId + 1.
constexpr UINT kId = 1401;
// Owner-drawn style, so every face is painted by the button's own DrawItem.
constexpr DWORD kOwnerDrawn = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;

// Splits a system COLORREF into red, green and blue so it can be compared with pixels read from a
// grabbed QImage.
QColor Sys(int index) {
    const COLORREF color = GetSysColor(index);
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// Every pixel holds the same value; the count is multiplied as size_t, so 16 by 16 gives 256
// entries.
IconImage SolidIcon(int width, int height) {
    return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0xFF102030u)};
}

// A mouse move over the centre with no button held is how these tests put a button into its
// hovered state.
void Hover(QWidget& button) {
    MoveMouse(button, Centre(button));
}

// Sends Leave straight to the button, which ends the hovered state without moving the pointer.
void Leave(QWidget& button) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
}

// The lParam of each click notification, in order; for the toggle and radio buttons it is the
// state after that click.
std::vector<LPARAM> ClickValues(const RecordingWindow& window) {
    std::vector<LPARAM> values;
    for (const auto& m : window.MessagesOf(UWM_KORV_BUTTON_CLICKED))
        values.push_back(m.lParam);
    return values;
}

// The toggle reports 1 and then 0, and both reports go to its parent: the window given to
// SetNotifyWnd receives none.
TEST(FlatToggle, ClickedTwiceReportsOneThenZeroToItsParent) {
    RecordingWindow window;
    RecordingWindow elsewhere;
    CKorvFlatSICButton toggle;
    ASSERT_TRUE(toggle.Create("", kOwnerDrawn, {0, 0, 24, 24}, &window, kId));
    toggle.SetNotifyWnd(&elsewhere);
    Click(toggle);
    Click(toggle);
    EXPECT_EQ(ClickValues(window), (std::vector<LPARAM>{1, 0}));
    EXPECT_EQ(toggle.GetState(), FALSE);
    EXPECT_TRUE(ClickValues(elsewhere).empty());
}

// Clicking never clears a radio button: both clicks report 1 and the state stays TRUE.
TEST(FlatRadio, ClickedTwiceReportsOneBothTimesAndStaysSet) {
    RecordingWindow window;
    CKorvFlatSIRButton radio;
    ASSERT_TRUE(radio.Create("", kOwnerDrawn, {0, 0, 24, 24}, &window, kId));
    Click(radio);
    Click(radio);
    EXPECT_EQ(ClickValues(window), (std::vector<LPARAM>{1, 1}));
    EXPECT_EQ(radio.GetState(), TRUE);
}

// States set by the program change GetState but post nothing; the radio, which a click never
// clears, is cleared here by SetState(FALSE).
TEST(FlatStateButtons, SetStateSendsNothing) {
    RecordingWindow window;
    CKorvFlatSICButton toggle;
    CKorvFlatSIRButton radio;
    ASSERT_TRUE(toggle.Create("", kOwnerDrawn, {0, 0, 24, 24}, &window, kId));
    ASSERT_TRUE(radio.Create("", kOwnerDrawn, {30, 0, 54, 24}, &window, kId + 1));
    toggle.SetState(TRUE);
    radio.SetState(TRUE);
    radio.SetState(FALSE);
    EXPECT_EQ(toggle.GetState(), TRUE);
    EXPECT_EQ(radio.GetState(), FALSE);
    EXPECT_TRUE(window.Messages().empty());
}

// Pixels of the faces: the frame's corners, the face inside.
struct FacePixels {
    QColor topLeft;
    QColor bottomRight;
    QColor face;
};

// Renders the button and samples it; for the 24 by 24 buttons that is (0, 0), (23, 23) and the
// centre (12, 12).
FacePixels Pixels(QWidget& button) {
    const QImage image = button.grab().toImage();
    return {image.pixelColor(0, 0), image.pixelColor(image.width() - 1, image.height() - 1),
            image.pixelColor(image.width() / 2, image.height() / 2)};
}

class FlatToggleFace : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(toggle.Create("", kOwnerDrawn, {0, 0, 24, 24}, &window, kId)); }
    RecordingWindow window;
    CKorvFlatSICButton toggle;
};

// A set toggle away from the mouse fills its face with the highlight colour inside a sunken frame,
// with shadow at top-left and highlight at bottom-right.
TEST_F(FlatToggleFace, SetAndNotHoveredIsHighlightFilledAndSunken) {
    toggle.SetState(TRUE);
    const FacePixels pixels = Pixels(toggle);
    EXPECT_EQ(pixels.face, Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(pixels.topLeft, Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(pixels.bottomRight, Sys(COLOR_BTNHIGHLIGHT));
}

// Hovering a set toggle brings back the normal face colour, while the frame stays sunken.
TEST_F(FlatToggleFace, SetAndHoveredIsTheNormalFaceStillSunken) {
    toggle.SetState(TRUE);
    Hover(toggle);
    const FacePixels pixels = Pixels(toggle);
    EXPECT_EQ(pixels.face, Sys(COLOR_BTNFACE));
    EXPECT_EQ(pixels.topLeft, Sys(COLOR_BTNSHADOW));
}

// An unset toggle has no frame, so its corner shows the face colour, until it is hovered; then the
// frame is raised. The second Hover checks that a Leave does not stop hovering from being noticed
// later.
TEST_F(FlatToggleFace, NotSetShowsARaisedFrameOnlyUnderTheMouse) {
    EXPECT_EQ(Pixels(toggle).topLeft, Sys(COLOR_BTNFACE));
    Hover(toggle);
    EXPECT_EQ(Pixels(toggle).topLeft, Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Pixels(toggle).bottomRight, Sys(COLOR_BTNSHADOW));
    Leave(toggle);
    EXPECT_EQ(Pixels(toggle).topLeft, Sys(COLOR_BTNFACE));
    Hover(toggle);
    EXPECT_EQ(Pixels(toggle).topLeft, Sys(COLOR_BTNHIGHLIGHT)) << "tracking is asked for again after a leave";
}

// Disabling the button while the mouse is still over it removes the raised frame.
TEST_F(FlatToggleFace, DisabledUnderTheMouseShowsNoFrame) {
    Hover(toggle);
    toggle.EnableWindow(FALSE);
    EXPECT_EQ(Pixels(toggle).topLeft, Sys(COLOR_BTNFACE));
}

class FlatColorFace : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(button.Create("", kOwnerDrawn, {0, 0, 60, 24}, &window, kId));
        button.SetColor(RGB(0, 128, 255));
    }
    RecordingWindow window;
    CKorvFlatColorButton button;
};

// Positions are counted from the right edge of the 60-pixel button: the separator's two lines are
// at x = 43 and 44, the arrow has a black pixel at (51, 11), (57, 20) is plain face, and the
// swatch covers (10, 10).
TEST_F(FlatColorFace, SwatchSeparatorAndArrowInTheirColours) {
    const QImage image = button.grab().toImage();
    EXPECT_EQ(image.pixelColor(10, 10), QColor(0, 128, 255)) << "swatch";
    EXPECT_EQ(image.pixelColor(60 - 17, 10), Sys(COLOR_BTNSHADOW)) << "separator's left line";
    EXPECT_EQ(image.pixelColor(60 - 16, 10), Sys(COLOR_BTNHIGHLIGHT)) << "separator's right line";
    EXPECT_EQ(image.pixelColor(60 - 9, 11), QColor(0, 0, 0)) << "arrow";
    EXPECT_EQ(image.pixelColor(60 - 3, 20), Sys(COLOR_BTNFACE)) << "face";
}

// Disabled, the swatch and the arrow both take the grey-text colour.
TEST_F(FlatColorFace, DisabledDrawsSwatchAndArrowInGreyText) {
    button.EnableWindow(FALSE);
    const QImage image = button.grab().toImage();
    EXPECT_EQ(image.pixelColor(10, 10), Sys(COLOR_GRAYTEXT));
    EXPECT_EQ(image.pixelColor(60 - 9, 11), Sys(COLOR_GRAYTEXT));
}

// Hovered, the swatch moves up and left by one pixel: it reaches (4, 4), x = 38 is no longer
// swatch colour, and the corner shows the raised frame's highlight.
TEST_F(FlatColorFace, HoveredLiftsTheSwatchOnePixel) {
    Hover(button);
    const QImage image = button.grab().toImage();
    EXPECT_EQ(image.pixelColor(4, 4), QColor(0, 128, 255));
    EXPECT_NE(image.pixelColor(60 - 22, 10), QColor(0, 128, 255)) << "swatch's right edge moved left";
    EXPECT_EQ(image.pixelColor(0, 0), Sys(COLOR_BTNHIGHLIGHT)) << "raised";
}

// The icon buttons' drawing, recorded: where the icon goes, lifted and disabled.
class IconButtons : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(iconButton.Create("", kOwnerDrawn, {0, 0, 40, 30}, &window, kId));
        ASSERT_TRUE(stretched.Create("", kOwnerDrawn, {0, 40, 40, 70}, &window, kId + 1));
    }
    // Calls DrawItem directly with a recording device context and a rectangle of the button's size
    // from (0, 0), then keeps only the image draws; state 0 is normal and ODS_SELECTED is held.
    std::vector<DrawCall> Images(CButton& button, UINT state = 0) {
        RecordingDC dc;
        DRAWITEMSTRUCT item;
        item.pDC = &dc;
        item.itemState = state;
        item.rcItem = {0, 0, button.width(), button.height()};
        button.DrawItem(&item);
        return dc.CallsOf(DrawCall::Image);
    }

    IconImage icon = SolidIcon(16, 16);
    RecordingWindow window;
    CKorvFlatIButton iconButton;
    CKorvFlatSIButton stretched;
};

TEST_F(IconButtons, WithoutAnIconOnlyFaceAndFrameAreDrawn) {
    EXPECT_TRUE(Images(iconButton).empty());
    EXPECT_TRUE(Images(stretched).empty());
}

// A null icon, an icon with no pixels and the resource id 0xBEEF are all refused, and the first
// icon is still drawn; its expected top, 7, is 30 / 2 - 16 / 2.
TEST_F(IconButtons, SetIconRefusesANullOrUnreadableIconAndKeepsTheOldOne) {
    ASSERT_TRUE(iconButton.SetIcon(&icon));
    const IconImage broken{16, 16, {}};
    EXPECT_EQ(iconButton.SetIcon(nullptr), FALSE);
    EXPECT_EQ(iconButton.SetIcon(&broken), FALSE);
    EXPECT_EQ(iconButton.SetIconResource(0xBEEF), FALSE);
    const auto images = Images(iconButton);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].rect, (CRect{7, 7, 23, 23}));
}

TEST_F(IconButtons, SetIconResourceFindsTheRegisteredIcon) {
    // Registered icons live for the whole run, so a repeated run finds the first one still there.
    static const bool registered = RegisterIconResource(0x7701, SolidIcon(12, 10));
    ASSERT_TRUE(registered);
    // A second registration under the same id fails, so the button below still gets the 12 by 10
    // icon.
    EXPECT_FALSE(RegisterIconResource(0x7701, SolidIcon(8, 8))) << "the first icon of an id stays";
    ASSERT_TRUE(iconButton.SetIconResource(0x7701));
    const auto images = Images(iconButton);
    ASSERT_EQ(images.size(), 1u);
    // For the 12 by 10 icon the expected top is 30 / 2 - 10 / 2 = 10; the left edge stays at 7,
    // the same as for the 16-wide icon.
    EXPECT_EQ(images[0].rect, (CRect{7, 10, 19, 20}));
}

// 15 / 2 rounds down to 7 in integer arithmetic, so a 15-pixel icon is drawn 14 wide.
TEST_F(IconButtons, AnIconsSizeIsTwiceItsHotSpot) {
    const IconImage odd = SolidIcon(15, 15);
    ASSERT_TRUE(iconButton.SetIcon(&odd));
    const auto images = Images(iconButton);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].rect.Width(), 14);
}

// Hovered and not held, the icon moves up and left by one, from {7, 7, 23, 23} to {6, 6, 22, 22};
// held, it stays in place. The stretched icon fills the 40 by 30 rectangle less two pixels on each
// side, {2, 2, 38, 28}, and is lifted to {1, 1, 37, 27}.
TEST_F(IconButtons, HoveredAndNotPressedTheIconIsLiftedOnePixel) {
    iconButton.SetIcon(&icon);
    stretched.SetIcon(&icon);
    Hover(iconButton);
    Hover(stretched);
    EXPECT_EQ(Images(iconButton)[0].rect, (CRect{6, 6, 22, 22}));
    EXPECT_EQ(Images(iconButton, ODS_SELECTED)[0].rect, (CRect{7, 7, 23, 23}));
    EXPECT_EQ(Images(stretched)[0].rect, (CRect{1, 1, 37, 27}));
    EXPECT_EQ(Images(stretched, ODS_SELECTED)[0].rect, (CRect{2, 2, 38, 28}));
}

// Disabled, the icon is drawn twice, first one pixel down and right and then in its usual place;
// the second draw's pixels carry the button-shadow colour, compared on their low 24 bits as packed
// red, green and blue.
TEST_F(IconButtons, DisabledTheIconIsEmbossed) {
    iconButton.SetIcon(&icon);
    iconButton.EnableWindow(FALSE);
    const auto images = Images(iconButton);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].rect, (CRect{8, 8, 24, 24}));
    EXPECT_EQ(images[1].rect, (CRect{7, 7, 23, 23}));
    EXPECT_EQ(images[1].image.Pixel(3, 3) & 0xFFFFFF,
              (std::uint32_t{GetRValue(GetSysColor(COLOR_BTNSHADOW))} << 16) |
                  (std::uint32_t{GetGValue(GetSysColor(COLOR_BTNSHADOW))} << 8) |
                  GetBValue(GetSysColor(COLOR_BTNSHADOW)));
}

// The caption's box is the whole 60 by 20 button, in the window-text colour. When hovered, its
// top-left moves to (-2, -2) and its bottom-right stays. When disabled, even with the mouse still
// over it, the box is back at (0, 0) and the text is grey.
TEST(FlatButtonCaption, CentredInTheWholeButtonAndLiftedUnderTheMouse) {
    RecordingWindow window;
    CKorvFlatButton button;
    ASSERT_TRUE(button.Create("Текст", kOwnerDrawn, {0, 0, 60, 20}, &window, kId));
    const auto captionOf = [&] {
        RecordingDC dc;
        DRAWITEMSTRUCT item;
        item.pDC = &dc;
        item.rcItem = {0, 0, 60, 20};
        button.DrawItem(&item);
        return dc.CallsOf(DrawCall::BoxedText);
    };
    auto caption = captionOf();
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_EQ(caption[0].rect, (CRect{0, 0, 60, 20}));
    EXPECT_EQ(caption[0].textStyle.textColor, GetSysColor(COLOR_WINDOWTEXT));
    Hover(button);
    caption = captionOf();
    EXPECT_EQ(caption[0].rect, (CRect{-2, -2, 60, 20}));
    button.EnableWindow(FALSE);
    caption = captionOf();
    EXPECT_EQ(caption[0].rect, (CRect{0, 0, 60, 20})) << "no lift when disabled";
    EXPECT_EQ(caption[0].textStyle.textColor, GetSysColor(COLOR_GRAYTEXT));
}

} // namespace
