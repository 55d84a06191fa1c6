// The drawing helpers the owner-drawn buttons use, on the pixels the painter's surface leaves.

#include "platform/core/DeviceContext.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/PainterDC.h"
#include "tests/support/RecordingDC.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

namespace {

using testsupport::DrawCall;
using testsupport::RecordingDC;

// A colour unlike any system colour, so a pixel left untouched can be told from a painted one.
const QColor kPaper(10, 20, 30);

// Turns a system colour into a QColor so pixels can be compared to it.
QColor Sys(int index) {
    const COLORREF color = GetSysColor(index);
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

template <typename Draw>
QImage Drawn(int width, int height, Draw draw) {
    // The image is filled with paper first. The DC lives in its own scope and is destroyed before
    // the image is returned.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(kPaper);
    {
        CPainterDC dc(image);
        draw(dc);
    }
    return image;
}

struct EdgePixel {
    const char* name;
    UINT edge;
    QPoint at;
    int color; // a system colour index, or -1 for the untouched paper
};

class DrawEdge : public testing::TestWithParam<EdgePixel> {};

TEST_P(DrawEdge, TwoRingsOfTheDesktopsEdgeColours) {
    // A 10 by 8 rectangle with all four sides, so pixel (4, 4) lies inside both one-pixel rings.
    const QImage image = Drawn(10, 8, [](CDC& dc) { dc.DrawEdge({0, 0, 10, 8}, GetParam().edge, BF_RECT); });
    const QColor expected = GetParam().color < 0 ? kPaper : Sys(GetParam().color);
    EXPECT_EQ(image.pixelColor(GetParam().at), expected);
}

// Raised: the outer ring is light top-left and dark shadow bottom-right, and the inner ring is
// highlight and shadow. Sunken swaps the sides. The top-right corner takes the bottom-right
// colour.
INSTANTIATE_TEST_SUITE_P(
    Pixels, DrawEdge,
    testing::Values(EdgePixel{"RaisedOuterTopLeft", EDGE_RAISED, {0, 0}, COLOR_3DLIGHT},
                    EdgePixel{"RaisedInnerTopLeft", EDGE_RAISED, {1, 1}, COLOR_BTNHIGHLIGHT},
                    EdgePixel{"RaisedOuterBottomRight", EDGE_RAISED, {9, 7}, COLOR_3DDKSHADOW},
                    EdgePixel{"RaisedInnerBottomRight", EDGE_RAISED, {8, 6}, COLOR_BTNSHADOW},
                    EdgePixel{"RaisedTopRightCornerIsBottomRights", EDGE_RAISED, {9, 0}, COLOR_3DDKSHADOW},
                    EdgePixel{"RaisedInsideUntouched", EDGE_RAISED, {4, 4}, -1},
                    EdgePixel{"SunkenOuterTopLeft", EDGE_SUNKEN, {0, 0}, COLOR_BTNSHADOW},
                    EdgePixel{"SunkenInnerTopLeft", EDGE_SUNKEN, {1, 1}, COLOR_3DDKSHADOW},
                    EdgePixel{"SunkenOuterBottomRight", EDGE_SUNKEN, {9, 7}, COLOR_BTNHIGHLIGHT},
                    EdgePixel{"SunkenInnerBottomRight", EDGE_SUNKEN, {8, 6}, COLOR_3DLIGHT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawFocusRect, InvertsEveryOtherBorderPixelAndTwiceRestores) {
    const QImage once = Drawn(8, 6, [](CDC& dc) { dc.DrawFocusRect({0, 0, 8, 6}); });
    // Each channel is inverted as 255 minus its value, so paper red 10 becomes 245.
    const QColor inverted(255 - kPaper.red(), 255 - kPaper.green(), 255 - kPaper.blue());
    // Border pixels alternate: (0,0) and (2,0) are inverted, while (1,0) and (0,1) are untouched.
    EXPECT_EQ(once.pixelColor(0, 0), inverted);
    EXPECT_EQ(once.pixelColor(1, 0), kPaper);
    EXPECT_EQ(once.pixelColor(2, 0), inverted);
    EXPECT_EQ(once.pixelColor(0, 1), kPaper);
    EXPECT_EQ(once.pixelColor(3, 3), kPaper) << "inside";
    const QImage twice = Drawn(8, 6, [](CDC& dc) {
        dc.DrawFocusRect({0, 0, 8, 6});
        dc.DrawFocusRect({0, 0, 8, 6});
    });
    // Inverting twice puts back every pixel of the 8 by 6 image.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(twice.pixelColor(x, y), kPaper) << x << "," << y;
}

// The rows of the arrow: the first row (from the top) with an arrow pixel, and its colour at the centre.
int FirstRowWith(const QImage& image, int x, const QColor& color) {
    // Scans column x from the top. The result is −1 when no pixel has the colour.
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) == color)
            return y;
    return -1;
}

TEST(DrawFrameControl, AScrollDownArrowRaisedPushedOrInactive) {
    const CRect cell{0, 0, 16, 16};
    const QImage normal =
        Drawn(16, 16, [&](CDC& dc) { dc.DrawFrameControl(cell, DFC_SCROLL, DFCS_SCROLLDOWN); });
    const QImage pushed =
        Drawn(16, 16, [&](CDC& dc) { dc.DrawFrameControl(cell, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED); });
    const QImage inactive = Drawn(
        16, 16, [&](CDC& dc) { dc.DrawFrameControl(cell, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE); });

    EXPECT_EQ(normal.pixelColor(0, 0), Sys(COLOR_3DLIGHT)) << "raised edge";
    EXPECT_EQ(pushed.pixelColor(0, 0), Sys(COLOR_BTNSHADOW)) << "flat pushed frame";
    EXPECT_EQ(pushed.pixelColor(15, 15), Sys(COLOR_BTNSHADOW));
    const int arrowTop = FirstRowWith(normal, 8, Sys(COLOR_BTNTEXT));
    // The arrow starts below the two edge rings, at row 2 or lower.
    ASSERT_GE(arrowTop, 2);
    // Pushed shifts the arrow one pixel right and down, so column 9's first arrow row is one
    // lower.
    EXPECT_EQ(FirstRowWith(pushed, 9, Sys(COLOR_BTNTEXT)), arrowTop + 1) << "pushed moves it right and down";
    // Inactive draws the arrow at the same height in the shadow colour, with no text colour
    // anywhere.
    EXPECT_EQ(FirstRowWith(inactive, 8, Sys(COLOR_BTNSHADOW)), arrowTop) << "inactive: embossed";
    EXPECT_EQ(FirstRowWith(inactive, 8, Sys(COLOR_BTNTEXT)), -1);
    EXPECT_EQ(normal.pixelColor(8, 12), Sys(COLOR_BTNFACE)) << "face below the arrow";

    RecordingDC dc;
    // A recording DC shows kind 1 returns FALSE without any draw call.
    EXPECT_EQ(dc.DrawFrameControl(cell, 1, DFCS_SCROLLDOWN), FALSE) << "no other kind is drawn";
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(FillPolygonRegion, FillsTheInsideWithTheBrushAndPutsPenAndBrushBack) {
    CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
    CBrush brush(RGB(4, 5, 6));
    const QImage image = Drawn(20, 20, [&](CDC& dc) {
        // The pen and brush are selected first so the test can check they are current again
        // afterwards, compared by address.
        dc.SelectObject(&pen);
        dc.SelectObject(&brush);
        const CPoint triangle[] = {{2, 2}, {18, 2}, {10, 18}};
        EXPECT_TRUE(dc.FillPolygonRegion(triangle, 3, CBrush(RGB(200, 0, 0))));
        EXPECT_EQ(&dc.GetCurrentPen(), &pen);
        EXPECT_EQ(&dc.GetCurrentBrush(), &brush);
    });
    // (10, 6) lies inside the triangle and (3, 15) outside it. (10, 2) on the top edge does not
    // take the pen colour.
    EXPECT_EQ(image.pixelColor(10, 6), QColor(200, 0, 0));
    EXPECT_EQ(image.pixelColor(3, 15), kPaper);
    EXPECT_NE(image.pixelColor(10, 2), QColor(1, 2, 3)) << "no outline";
}

TEST(DrawState, AnIconAtItsOwnOrAGivenSizeOrEmbossed) {
    // Pixels are in row order and pixel 1 has alpha 0, so it is transparent.
    const IconImage icon{2, 2, {0xFFFF0000u, 0x00000000u, 0xFF00FF00u, 0xFF0000FFu}};
    RecordingDC dc;
    // An empty size draws the icon at its own 2 by 2: {3, 4, 5, 6}.
    EXPECT_TRUE(dc.DrawState({3, 4}, {}, &icon, DSS_NORMAL));
    EXPECT_TRUE(dc.DrawState({0, 0}, {8, 6}, &icon, DSS_DISABLED));
    EXPECT_EQ(dc.DrawState({0, 0}, {}, nullptr, DSS_NORMAL), FALSE);
    const auto images = dc.CallsOf(DrawCall::Image);
    ASSERT_EQ(images.size(), 3u);
    // The disabled call records two images, one offset by (1, 1) and one at the given 8 by 6. The
    // null icon adds none and returns FALSE.
    EXPECT_EQ(images[0].rect, (CRect{3, 4, 5, 6}));
    EXPECT_EQ(images[1].rect, (CRect{1, 1, 9, 7}));
    EXPECT_EQ(images[2].rect, (CRect{0, 0, 8, 6}));
    EXPECT_EQ(images[2].image.pixels[1], 0u) << "transparent stays transparent";
    EXPECT_EQ(images[2].image.pixels[0] >> 24, 0xFFu);

    const QImage drawn = Drawn(4, 4, [&](CDC& painter) { painter.DrawState({1, 1}, {}, &icon, DSS_NORMAL); });
    // Drawn at (1, 1): pixel 0 is red, transparent pixel 1 leaves the paper at (2, 1), and pixel 3
    // is blue at (2, 2).
    EXPECT_EQ(drawn.pixelColor(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(drawn.pixelColor(2, 1), kPaper);
    EXPECT_EQ(drawn.pixelColor(2, 2), QColor(0, 0, 255));
}

} // namespace
