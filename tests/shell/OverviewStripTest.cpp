/*
 * Checks the overview strip's drawing, focus frame, mouse and wheel handling and cursor. SetUp
 * writes and opens a flat one-channel session of 1,000 samples and sets the document's view range
 * to 400 .. 599. It then builds a strip of its own on that document, 500 x 60 pixels. Draw paints
 * the strip through OnDraw into an image without showing it. Mouse and Wheel send synthetic events
 * straight to the strip. Range and the document's getters read back the shared view range, so each
 * test checks the effect on the document rather than on the strip itself.
 */
#include "platform/ui/CursorResources.h"
#include "platform/ui/PainterDC.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "shell/MainFrame.h"
#include "shell/ShellFunctions.h"
#include "shell/TavikApp.h"
#include "shell/TavikView1.h"
#include "shell/TavikView2.h"
#include "tests/shell/ViewerInstall.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWheelEvent>

#include <memory>

namespace {

constexpr COLORREF kBackground = RGB(0, 0, 40);
constexpr COLORREF kCurve = RGB(255, 200, 0);
constexpr COLORREF kFocus = RGB(255, 255, 200);
constexpr int kStripWidth = 500;
constexpr int kStripHeight = 60;

// The visible range is drawn by inverting each channel to 255 minus its value, so inside the band
// the background appears as Inverted(kBackground) and the curve as Inverted(kCurve).
QRgb Inverted(COLORREF color) {
    return testsupport::ToQRgb(RGB(255 - GetRValue(color), 255 - GetGValue(color), 255 - GetBValue(color)));
}

// A session of 1,000 samples whose one channel is a flat line near its zero, showing samples 400 .. 599, and
// a strip of its own, 500 x 60 pixels, on the viewer's document.
class OverviewStripTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = 1;
        recipe.digitalCount = 0;
        // 1,000 samples on 500 columns gives two samples per column, which the expected bands
        // below rely on.
        recipe.sampleCount = 1000;
        // Every sample is zero, so the curve is a flat line across the middle of the strip.
        recipe.code = [](int, std::int64_t) { return 0; };
        recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
            testsupport::DefaultSettings(analog, digital);
            analog.Color[0] = static_cast<std::int32_t>(kCurve);
        };
        WriteSessionPair(m_install.File("s.gv"), recipe);
        m_app = std::make_unique<CTavikApp>(m_install.ExePath(),
                                            std::vector<std::string>{m_install.File("s.gv")});
        ASSERT_EQ(m_app->InitInstance(), TRUE);
        g_crViewColor = kBackground;
        g_bDrawScale = FALSE;
        // This range is what the press, drag and wheel expectations below start from.
        Doc().SetViewRange(400, 599);
        // Built on the same document as the main frame's views, so a range it sets is the
        // document's range.
        m_strip = std::make_unique<CTavikView2>(&Doc(), nullptr);
        m_strip->resize(kStripWidth, kStripHeight);
    }

    CTavikDoc& Doc() { return *m_app->GetDocument(); }

    QImage Draw() {
        QImage image(m_strip->size(), QImage::Format_RGB32);
        CPainterDC dc(image);
        m_strip->OnDraw(&dc);
        // Flushed before returning, so that everything drawn through the DC is in the image.
        dc.Flush();
        return image;
    }

    // The view's range as (first, last).
    std::pair<double, double> Range() { return {Doc().GetViewStart(), Doc().GetViewEnd()}; }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        testsupport::SendMouse(*m_strip, type, at, button, held);
    }

    void Wheel(int angle) {
        const QPointF at(kStripWidth / 2.0, kStripHeight / 2.0);
        // The vertical angle delta is in eighths of a degree; 120 is one wheel notch.
        QWheelEvent event(at, m_strip->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_strip.get(), &event);
    }

    testsupport::ViewerInstall m_install;
    std::unique_ptr<CTavikApp> m_app;
    std::unique_ptr<CTavikView2> m_strip;
};

TEST_F(OverviewStripTest, TheVisibleRangeIsAnInvertedBandOverTheWholeHeight) {
    // Each column becomes '#' or '.', so a failed comparison prints exactly where the band is
    // wrong.
    const auto columnsOf = [](const QImage& image, int row, QRgb colour) {
        std::string columns;
        for (int x = 0; x < image.width(); ++x)
            columns += image.pixel(x, row) == colour ? '#' : '.';
        return columns;
    };
    // 400 .. 599 of 1,000 samples on 500 columns: 200 .. 298.
    const std::string band = std::string(200, '.') + std::string(99, '#') + std::string(201, '.');
    const QImage middle = Draw();
    // The top row, a quarter of the way down and the bottom row: the band fills the strip's whole
    // height.
    for (const int row : {0, kStripHeight / 4, kStripHeight - 1}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(columnsOf(middle, row, Inverted(kBackground)), band);
        EXPECT_EQ(columnsOf(middle, row, testsupport::ToQRgb(kBackground)),
                  std::string(200, '#') + std::string(99, '.') + std::string(201, '#'));
    }
    // The whole session inverts the whole strip, its last column too.
    Doc().SetViewRange(0, 999);
    EXPECT_EQ(columnsOf(Draw(), 0, Inverted(kBackground)), std::string(kStripWidth, '#'));
    // Three samples, less than one column's worth, still show as one column.
    Doc().SetViewRange(500, 502);
    EXPECT_EQ(columnsOf(Draw(), 0, Inverted(kBackground)),
              std::string(250, '.') + '#' + std::string(249, '.'));
}

TEST_F(OverviewStripTest, TheActiveChannelIsDrawnOverTheWholeSessionEvenWhenHiddenInTheMainGraph) {
    const auto curvePixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count +=
                    image.pixel(x, y) == testsupport::ToQRgb(kCurve) || image.pixel(x, y) == Inverted(kCurve);
        return count;
    };
    // The channel is hidden in the main graph only; the strip still draws the active channel.
    Doc().SetChannelVisible(0, FALSE, TRUE);
    const QImage mainGraph = FindView1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(curvePixels(mainGraph), 0);
    const QImage strip = Draw();
    // A flat line from edge to edge, inverted in the band.
    EXPECT_GE(curvePixels(strip), kStripWidth - 1);
    // A zero-valued line stays in the middle third: the top and bottom thirds hold none of it.
    EXPECT_EQ(curvePixels(strip.copy(0, 0, kStripWidth, kStripHeight / 3)), 0);
    EXPECT_EQ(curvePixels(strip.copy(0, kStripHeight * 2 / 3, kStripWidth, kStripHeight / 3)), 0);
}

TEST_F(OverviewStripTest, AFocusFrameOfTwoPixelsShowsWhileTheStripHasTheFocus) {
    const int row = kStripHeight / 4;
    EXPECT_NE(Draw().pixel(0, row), testsupport::ToQRgb(kFocus));
    testsupport::SendFocus(*m_strip, true);
    const QImage focused = Draw();
    for (const int x : {0, 1, kStripWidth - 2, kStripWidth - 1})
        EXPECT_EQ(focused.pixel(x, row), testsupport::ToQRgb(kFocus)) << x;
    // Column 2 is already background, so the frame is exactly two pixels wide; rows 1 and height -
    // 2 show it on top and bottom.
    EXPECT_EQ(focused.pixel(2, row), testsupport::ToQRgb(kBackground));
    EXPECT_EQ(focused.pixel(100, 1), testsupport::ToQRgb(kFocus));
    EXPECT_EQ(focused.pixel(100, kStripHeight - 2), testsupport::ToQRgb(kFocus));
    testsupport::SendFocus(*m_strip, false);
    // Losing focus removes the frame at the next draw.
    EXPECT_EQ(Draw().pixel(0, row), testsupport::ToQRgb(kBackground));
}

TEST_F(OverviewStripTest, APressAndADragCentreTheRangeWhereTheMouseIsOverTheStrip) {
    using std::pair;
    const int y = kStripHeight / 2;
    // A press at x centres the 200-sample range on sample x x 2, clamped to the session: x = 0
    // gives 0 .. 199, x = 250 gives 400 .. 599 and x = 499 gives 800 .. 999.
    Mouse(QEvent::MouseButtonPress, {0, y}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Range(), (pair<double, double>{0, 199}));
    Mouse(QEvent::MouseMove, {250, y}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Range(), (pair<double, double>{400, 599}));
    // Dragged out of the strip: the range stays until the mouse comes back.
    Mouse(QEvent::MouseMove, {499, -5}, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {kStripWidth + 10, y}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Range(), (pair<double, double>{400, 599}));
    Mouse(QEvent::MouseMove, {499, y}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Range(), (pair<double, double>{800, 999}));
    Mouse(QEvent::MouseButtonRelease, {499, y}, Qt::LeftButton, Qt::NoButton);
    // Moves with the button held but no press in the strip, as from a drag begun in the main graph.
    Mouse(QEvent::MouseMove, {250, y}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Range(), (pair<double, double>{800, 999}));
    // The right button is no press of the strip's.
    Mouse(QEvent::MouseButtonPress, {250, y}, Qt::RightButton, Qt::RightButton);
    Mouse(QEvent::MouseMove, {250, y}, Qt::NoButton, Qt::RightButton | Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {250, y}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(Range(), (pair<double, double>{800, 999}));
    // A move without the button ends the drag, even with the release missed.
    Mouse(QEvent::MouseButtonPress, {250, y}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {100, y}, Qt::NoButton, Qt::NoButton);
    Mouse(QEvent::MouseMove, {0, y}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Range(), (pair<double, double>{400, 599}));
}

// Each notch shifts the range by a tenth of its 199-sample span, 19.9. One notch forward gives
// 419.9 .. 618.9, and two notches back give 380.1 .. 579.1.
TEST_F(OverviewStripTest, TheWheelScrollsTheRangeATenthOfItsSpanANotch) {
    // Span 599 - 400 = 199 samples.
    Wheel(120);
    EXPECT_NEAR(Doc().GetViewStart(), 419.9, 1e-9);
    EXPECT_NEAR(Doc().GetViewEnd(), 618.9, 1e-9);
    Wheel(-240);
    EXPECT_NEAR(Doc().GetViewStart(), 380.1, 1e-9);
    EXPECT_NEAR(Doc().GetViewEnd(), 579.1, 1e-9);
}

TEST_F(OverviewStripTest, TheStripShowsItsOneCursor) {
    // The strip's cursor must equal this resource's bitmap cursor in shape, hot spot and image.
    const QCursor expected = CursorOfResource(726);
    EXPECT_EQ(expected.shape(), Qt::BitmapCursor);
    EXPECT_EQ(m_strip->cursor().shape(), expected.shape());
    EXPECT_EQ(m_strip->cursor().hotSpot(), expected.hotSpot());
    EXPECT_EQ(m_strip->cursor().pixmap().toImage(), expected.pixmap().toImage());
}

} // namespace
