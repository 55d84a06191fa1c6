/*
 * Tests how the line-style, channel and flat combo boxes paint, by reading pixels. List rows are
 * painted off-screen through the view's item delegate into an image prefilled with kUnpainted, so
 * any pixel left untouched shows up as an extra colour. The colour sets found in chosen bands are
 * compared with the classic system colours the fixture installs. The flat box's face is grabbed
 * after mouse, focus and enable changes, and single pixels on its outer ring, second ring and the
 * drop button's edges tell the unlit, lit and disabled looks apart.
 */
#include "controls/KorvChannelFlatComboBox.h"
#include "controls/KorvFlatComboBox.h"
#include "controls/KorvLineStyleComboBox.h"
#include "platform/core/DeviceContext.h"
#include "tests/controls/ComboTestSupport.h"

#include <QPainter>
#include <QStyleOptionViewItem>

#include <string>

namespace {

using namespace combotest;

// Each row is painted at the image origin, so image coordinates equal the row's own coordinates.
constexpr QRect kRow(0, 0, 90, 18);
constexpr QRgb kUnpainted = qRgb(255, 0, 255);

// One row of the box's open list, drawn as the list draws it, selected or not.
QImage PaintRow(CComboBox& box, int row, bool selected) {
    QImage image(kRow.size(), QImage::Format_RGB32);
    image.fill(kUnpainted);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = kRow;
    option.state = QStyle::State_Enabled;
    if (selected)
        option.state |= QStyle::State_Selected;
    // Only the rectangle and the state are set on the option; the delegate takes the row's data
    // from the model index.
    box.view()->itemDelegate()->paint(&painter, option, box.model()->index(row, 0));
    painter.end();
    return image;
}

class LineStyleRows : public BoxInWindow<CKorvLineStyleComboBox> {
protected:
    DWORD Style() const override { return kOwnerDrawnList; }
};

TEST_F(LineStyleRows, DrawALineAcrossTheMiddleBlackOrWhiteOnTheHighlight) {
    box.InitItems();
    // For kRow, bottom() is 17, so middle is (0 + 17 + 1) / 2 = 9. The line is expected on y = 9,
    // and aboveLine covers y = 0 to 8.
    const int middle = (kRow.top() + kRow.bottom() + 1) / 2;
    const QRgb window = ToQRgb(GetSysColor(COLOR_WINDOW));
    const QRgb highlight = ToQRgb(GetSysColor(COLOR_HIGHLIGHT));
    const QRect lineRow(kRow.left(), middle, kRow.width(), 1);
    const QRect aboveLine(kRow.left(), kRow.top(), kRow.width(), middle);

    const QImage plain = PaintRow(box, 1, false); // solid
    EXPECT_EQ(ColoursIn(plain, aboveLine), std::set<QRgb>{window});
    // The solid line is black on the window colour and turns white when the row is selected, so it
    // stays visible on the highlight.
    EXPECT_EQ(ColoursIn(plain, lineRow), std::set<QRgb>{qRgb(0, 0, 0)});

    const QImage selected = PaintRow(box, 1, true);
    EXPECT_EQ(ColoursIn(selected, aboveLine), std::set<QRgb>{highlight});
    EXPECT_EQ(ColoursIn(selected, lineRow), std::set<QRgb>{qRgb(255, 255, 255)});

    const QImage dotted = PaintRow(box, 3, false);
    // A broken line leaves the window colour between its black pieces, so both colours are
    // expected in the one pixel row.
    EXPECT_EQ(ColoursIn(dotted, lineRow), (std::set<QRgb>{window, qRgb(0, 0, 0)})) << "a broken line";

    const QImage none = PaintRow(box, 0, true);
    // Even selected, row 0 paints only the highlight; any line, or a pixel left unpainted, would
    // add a second colour.
    EXPECT_EQ(ColoursIn(none, kRow), std::set<QRgb>{highlight}) << "the empty row draws no line";
}

class ChannelRows : public BoxInWindow<CKorvChannelFlatComboBox> {
protected:
    DWORD Style() const override { return kOwnerDrawnList; }
};

TEST_F(ChannelRows, HighlightAChannelButNeverAHeader) {
    const std::string analog[] = {"WWWW"};
    const std::string digital[] = {"MMMM"};
    // One channel per group puts the analog header on row 0, WWWW on row 1, the digital header on
    // row 2 and MMMM on row 3.
    box.SetChannels(1, analog, 1, digital);
    const QRgb window = ToQRgb(GetSysColor(COLOR_WINDOW));

    const QImage header = PaintRow(box, 2, true);
    // Although it is painted as selected, the header shows only the window background and grey
    // text, never the highlight.
    EXPECT_EQ(ColoursIn(header, kRow), (std::set<QRgb>{window, ToQRgb(GetSysColor(COLOR_GRAYTEXT))}));

    const QImage channel = PaintRow(box, 3, true);
    EXPECT_EQ(ColoursIn(channel, kRow), (std::set<QRgb>{ToQRgb(GetSysColor(COLOR_HIGHLIGHT)),
                                                        ToQRgb(GetSysColor(COLOR_HIGHLIGHTTEXT))}));
    // The corner pixel is checked apart from the set, so the highlight is known to fill the
    // background and not only the glyphs.
    EXPECT_EQ(channel.pixel(0, 0), ToQRgb(GetSysColor(COLOR_HIGHLIGHT)));

    const QImage unselected = PaintRow(box, 1, false);
    EXPECT_EQ(ColoursIn(unselected, kRow), (std::set<QRgb>{window, ToQRgb(GetSysColor(COLOR_WINDOWTEXT))}));

    // A channel's text is centred, a header's starts at the left.
    const auto firstInk = [&](const QImage& image) {
        // The first column holding more than one colour is where the text begins; a single-colour
        // image returns -1.
        for (int x = 0; x < image.width(); ++x)
            if (ColoursIn(image, QRect(x, 0, 1, image.height())).size() > 1)
                return x;
        return -1;
    };
    // On the 90-pixel row, a start before x = 4 means left-aligned text, and a start past x = 20
    // means centred text.
    EXPECT_LT(firstInk(header), 4);
    EXPECT_GT(firstInk(unselected), 20);
}

// The flat frame and drop button in each state, read at the rings the drawing paints.
class FlatFrame : public BoxInWindow<CKorvFlatComboBox> {
protected:
    // Grabs the box as it is drawn now, so each check sees the state set just before it.
    QImage Face() { return box.grab().toImage(); }
    QRgb Highlight() const { return ToQRgb(GetSysColor(COLOR_BTNHIGHLIGHT)); }
    QRgb Shadow() const { return ToQRgb(GetSysColor(COLOR_BTNSHADOW)); }
    QRgb FaceColour() const { return ToQRgb(GetSysColor(COLOR_BTNFACE)); }

    // Unlit, the outer ring (x = 0 and the far corner) stays the face colour, and the second ring
    // (x = 1, y = h - 2) is highlight. Column w - 19, the button's ring, is also highlight, while
    // the button inside it stays flat.
    void ExpectUnlit(const char* state) {
        const QImage face = Face();
        const int w = face.width(), h = face.height(), mid = h / 2;
        EXPECT_EQ(face.pixel(0, 0), FaceColour()) << state;
        EXPECT_EQ(face.pixel(w - 1, h - 1), FaceColour()) << state;
        EXPECT_EQ(face.pixel(1, mid), Highlight()) << state;
        EXPECT_EQ(face.pixel(w / 2, h - 2), Highlight()) << state;
        EXPECT_EQ(face.pixel(w - 19, mid), Highlight()) << state << ": the button's ring";
        EXPECT_EQ(face.pixel(w - 18, mid), FaceColour()) << state;
        EXPECT_EQ(face.pixel(w - 3, mid), FaceColour()) << state;
    }
    // Lit, the outer ring is sunken: shadow on the left and top, highlight on the right and
    // bottom. Column w - 19 turns to the face colour. The button is raised, with highlight at its
    // left (w - 18) and top, and shadow at its right (w - 3) and bottom.
    void ExpectLit(const char* state) {
        const QImage face = Face();
        const int w = face.width(), h = face.height(), mid = h / 2;
        EXPECT_EQ(face.pixel(0, mid), Shadow()) << state << ": sunken frame";
        EXPECT_EQ(face.pixel(w / 2, 0), Shadow()) << state;
        EXPECT_EQ(face.pixel(w - 1, mid), Highlight()) << state;
        EXPECT_EQ(face.pixel(w / 2, h - 1), Highlight()) << state;
        EXPECT_EQ(face.pixel(1, mid), FaceColour()) << state;
        EXPECT_EQ(face.pixel(w - 19, mid), FaceColour()) << state << ": raised button";
        EXPECT_EQ(face.pixel(w - 18, mid), Highlight()) << state;
        EXPECT_EQ(face.pixel(w - 10, 2), Highlight()) << state;
        EXPECT_EQ(face.pixel(w - 3, mid), Shadow()) << state;
        EXPECT_EQ(face.pixel(w - 10, h - 3), Shadow()) << state;
    }
};

// Leaving must unlight the frame and a later move must light it again, so the hover look ends on
// leave and is not kept.
TEST_F(FlatFrame, LightsUpUnderTheMouseUntilItLeavesAndAgainOnTheNextMove) {
    ExpectUnlit("at rest");
    MoveMouseOver(box);
    ExpectLit("hovered");
    MouseLeaves(box);
    ExpectUnlit("left");
    MoveMouseOver(box);
    ExpectLit("hovered again");
}

// Focus keeps the frame lit after the mouse leaves; only losing focus brings back the unlit look.
TEST_F(FlatFrame, LightsUpWhileFocused) {
    SendFocus(box, QEvent::FocusIn);
    ExpectLit("focused");
    MoveMouseOver(box);
    MouseLeaves(box);
    ExpectLit("focused after the mouse left");
    SendFocus(box, QEvent::FocusOut);
    ExpectUnlit("focus lost");
}

TEST_F(FlatFrame, ShowsAShadowLineAndNoLightWhenDisabled) {
    // Disabled, the box ignores the hover: the outer ring stays the face colour, the second ring
    // turns to shadow, and the button shows no edges.
    box.EnableWindow(FALSE);
    MoveMouseOver(box);
    const QImage face = Face();
    const int w = face.width(), h = face.height(), mid = h / 2;
    EXPECT_EQ(face.pixel(0, mid), FaceColour());
    EXPECT_EQ(face.pixel(w / 2, 0), FaceColour());
    EXPECT_EQ(face.pixel(1, mid), Shadow());
    EXPECT_EQ(face.pixel(w / 2, h - 2), Shadow());
    EXPECT_EQ(face.pixel(w - 18, mid), FaceColour());
    EXPECT_EQ(face.pixel(w - 10, 2), FaceColour());
    EXPECT_EQ(face.pixel(w - 3, mid), FaceColour());
}

} // namespace
