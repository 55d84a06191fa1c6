/*
 * Checks how the main graph view draws and how it is found, by painting the viewer with fixed
 * global colours and counting pixels of each colour in regions of the grabbed view. Each test
 * calls Start first. Start optionally writes and opens a one-channel session, initializes the
 * application, sets the colour and grid globals and sizes the frame to 800 x 600. Grab renders the
 * view returned by FindView1 into an opaque RGB32 image, so Count can compare its pixels exactly
 * with the constants converted by Pixel. The pixel rectangles assume rulers 60 pixels wide on the
 * left and 40 high on top.
 */
#include "platform/core/SystemColors.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "shell/MainFrame.h"
#include "shell/ShellFunctions.h"
#include "shell/TavikApp.h"
#include "shell/TavikView1.h"
#include "shell/TavikView2.h"
#include "tests/shell/ViewerInstall.h"
#include "tests/support/ProcessEvents.h"
#include "tests/support/SessionPairWriter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <memory>

namespace {

// Each element gets its own colour, so counting one colour counts only that element's pixels.
constexpr COLORREF kBackground = RGB(0, 0, 40);
constexpr COLORREF kRulers = RGB(200, 200, 200);
constexpr COLORREF kCurve = RGB(255, 200, 0);

// COLORREF keeps red, green and blue in separate bytes; qRgb repacks them with full alpha, as
// RGB32 pixels always have, so == works on image.pixel().
QRgb Pixel(COLORREF color) {
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

class MainGraphTest : public testing::Test {
protected:
    // Without a session the viewer starts with no file argument. The globals are assigned after
    // InitInstance, so they replace any values loaded during initialization.
    void Start(bool withSession) {
        std::vector<std::string> arguments;
        if (withSession) {
            testsupport::SessionPairRecipe recipe;
            recipe.analogCount = 1;
            recipe.digitalCount = 0;
            // A square wave of about three quarters of the nominal value: whatever the level of detail, the
            // curve runs across the whole plot.
            recipe.code = [](int, std::int64_t sample) { return (sample / 50) % 2 ? 150 : -150; };
            recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
                testsupport::DefaultSettings(analog, digital);
                // The curve's own colour lets Count tell curve pixels from rulers and background.
                analog.Color[0] = static_cast<std::int32_t>(kCurve);
            };
            // The file must exist before the application is built, because its path is passed as
            // the start-up argument.
            WriteSessionPair(m_install.File("s.gv"), recipe);
            arguments.push_back(m_install.File("s.gv"));
        }
        m_app = std::make_unique<CTavikApp>(m_install.ExePath(), arguments);
        // A fatal failure here returns only from Start; the calling test goes on.
        ASSERT_EQ(m_app->InitInstance(), TRUE);
        g_crViewColor = kBackground;
        g_crViewRuleTextAndScaleColor = kRulers;
        g_bDrawScale = FALSE;
        m_app->GetMainFrame()->resize(800, 600);
    }

    // grab() paints the widget afresh, so a change to a global between two calls shows in the
    // second image.
    QImage Grab() const { return FindView1()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // How many pixels of the rectangle have the colour.
    static int Count(const QImage& image, const QRect& rect, COLORREF color) {
        // QRect's right() and bottom() are inclusive, so the loops cover exactly width x height
        // pixels; QRect(0, 0, 60, 39) gives 2,340, which the corner check expects.
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += image.pixel(x, y) == Pixel(color);
        return count;
    }

    testsupport::ViewerInstall m_install;
    std::unique_ptr<CTavikApp> m_app;
};

TEST_F(MainGraphTest, TheViewsAreFoundThroughTheDocument) {
    Start(false);
    EXPECT_EQ(FindView1(), m_app->GetMainFrame()->View1());
    EXPECT_EQ(FindView2(), m_app->GetMainFrame()->View2());
    m_app.reset();
    // Once the application is destroyed both lookups return null, and RedrawViews is then called
    // with no views and must simply return.
    EXPECT_EQ(FindView1(), nullptr);
    EXPECT_EQ(FindView2(), nullptr);
    RedrawViews();
}

TEST_F(MainGraphTest, TheSessionIsDrawnInsideTheRulers) {
    Start(true);
    const QImage image = Grab();
    const QRect client = image.rect();
    const QRect plot(60, 40, client.width() - 60, client.height() - 40);
    // The corner between the rulers is background; the rulers' axes are the plot's first row and column.
    EXPECT_EQ(Count(image, QRect(0, 0, 60, 39), kBackground), 60 * 39);
    EXPECT_EQ(image.pixel(plot.center().x(), 40), Pixel(kRulers));
    // (the value labels, on boxes of the background, cover it here and there)
    EXPECT_GT(Count(image, QRect(60, 40, 1, plot.height()), kRulers), plot.height() * 3 / 4);
    // The curve lies in the plot and nowhere else.
    EXPECT_GT(Count(image, plot, kCurve), plot.width());
    // The top 40 rows and the left 60 columns are ruler area, where the curve must never be drawn.
    EXPECT_EQ(Count(image, QRect(0, 0, client.width(), 40), kCurve), 0);
    EXPECT_EQ(Count(image, QRect(0, 0, 60, client.height()), kCurve), 0);
}

TEST_F(MainGraphTest, TheGridFollowsTheSetting) {
    Start(true);
    // Starting one pixel inside the axes keeps the axis row and column out of the count, so with
    // the grid off no ruler-coloured pixel should remain.
    const QRect plot(61, 41, FindView1()->width() - 61, FindView1()->height() - 41);
    const int without = Count(Grab(), plot, kRulers);
    g_bDrawScale = TRUE;
    const int with = Count(Grab(), plot, kRulers);
    EXPECT_EQ(without, 0);
    // More than width + height means at least one full horizontal and one full vertical grid
    // line's worth of pixels.
    EXPECT_GT(with, plot.width() + plot.height());
}

TEST_F(MainGraphTest, LabelsAreDrawnInThePlotWithTheirFlagsOnItsBottomEdge) {
    constexpr COLORREF kLabel = RGB(255, 0, 255);
    Start(true);
    CTavikDoc& doc = *m_app->GetDocument();
    const QRect client = FindView1()->rect();
    const QRect plot(60, 40, client.width() - 60, client.height() - 40);
    const int x = plot.center().x();
    // The label spans the plot rectangle at column x; the last argument comes back as the bottom
    // of its value box.
    doc.AddLabel(plot.left(), plot.top(), plot.left() + plot.width(), plot.top() + plot.height(), x, 200);
    doc.SetLabelColor(0, kLabel);
    const QImage image = Grab();

    // The line, under the value box and the flag.
    EXPECT_GT(Count(image, QRect(x, plot.top(), 1, plot.height()), kLabel), plot.height() / 2);
    // Nothing in the label colour one column to the right, so the line is a single pixel wide.
    EXPECT_EQ(Count(image, QRect(x + 1, plot.top(), 1, plot.height()), kLabel), 0);
    // The flag is a 17 x 12 area centred on x at the view's bottom, filled with the button face
    // colour.
    EXPECT_GT(Count(image, QRect(x - 8, client.height() - 12, 17, 12), GetSysColor(COLOR_BTNFACE)), 20);
    EXPECT_TRUE(doc.HitTestLabelFlag(0, {x, client.height() - 5}));
    // The box of the only channel is measured in the font it is drawn in: a name, a colon and a value.
    const CRect box = doc.GetLabelValueRect(0, 0);
    EXPECT_EQ(box.bottom, 200);
    EXPECT_GT(box.Width(), 40);
    EXPECT_GT(box.Height(), 10);
}

TEST_F(MainGraphTest, AFrameShowsOnThreeSidesWhileTheGraphHasTheFocus) {
    constexpr COLORREF kFocus = RGB(255, 255, 200);
    Start(false);
    CTavikView1* view = FindView1();
    const int height = view->height();
    EXPECT_NE(Grab().pixel(0, height / 2), Pixel(kFocus));
    // The window is activated first; otherwise setFocus may never give the view focus, and the
    // wait below would time out.
    m_app->GetMainFrame()->activateWindow();
    view->setFocus();
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return view->hasFocus(); }));
    const QImage focused = Grab();
    // The frame is two pixels wide on the left and covers the right and top edges, but not the
    // bottom row.
    EXPECT_EQ(focused.pixel(0, height / 2), Pixel(kFocus));
    EXPECT_EQ(focused.pixel(1, height / 2), Pixel(kFocus));
    EXPECT_EQ(focused.pixel(view->width() - 1, height / 2), Pixel(kFocus));
    EXPECT_EQ(focused.pixel(view->width() / 2, 0), Pixel(kFocus));
    EXPECT_NE(focused.pixel(view->width() / 2, height - 1), Pixel(kFocus));
}

} // namespace
