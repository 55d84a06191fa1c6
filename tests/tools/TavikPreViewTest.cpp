#include "tools/TavikPreView.h"

#include "platform/core/SystemColors.h"
#include "session/settings/ProgramGlobals.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetEvents.h"
#include "tools/SessionPreview.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <set>

namespace {

using testsupport::ToQRgb;

constexpr COLORREF kCurveColor = RGB(0, 0, 255);

// The rows of the picture, inside its frame, that hold pixels of the curve's colour.
std::set<int> CurveRows(const QImage& picture) {
    std::set<int> rows;
    for (int y = 2; y < picture.height() - 2; ++y)
        for (int x = 2; x < picture.width() - 2; ++x)
            if (picture.pixel(x, y) == ToQRgb(kCurveColor))
                rows.insert(y);
    return rows;
}

// One visible analog channel stepping up half way through the recording; the visible range is the first
// two fifths, before the step.
class TavikPreViewTest : public testing::Test {
protected:
    void SetUp() override {
        g_crViewColor = RGB(0, 0, 0);
        g_bUseGraphStyle = FALSE;
        g_bRealVRule = FALSE;
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = 1;
        recipe.digitalCount = 0;
        recipe.sampleCount = 1000;
        recipe.code = [](int, std::int64_t sample) { return sample < 500 ? -100 : 100; };
        recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
            testsupport::DefaultSettings(analog, digital);
            analog.LineWidth[0] = 1;
            analog.LineType[0] = 0;
            analog.Color[0] = static_cast<std::int32_t>(kCurveColor);
        };
        testsupport::WriteSessionPair(dir.File("step.gv"), recipe);
        ASSERT_TRUE(session.Load(dir.File("step.gv")));
        session.Session()->SetViewRange(0, 400);
        ASSERT_TRUE(preview.Create(panel, 103, {0, 150, 180, 254}));
    }

    QImage Picture() { return preview.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    testsupport::TempDir dir;
    SessionPreview session;
    QWidget panel;
    CTavikPreView preview;
};

TEST_F(TavikPreViewTest, ASunkenDoubleFrameSurroundsTheBackground) {
    const QImage picture = Picture();
    ASSERT_EQ(picture.size(), QSize(180, 104));
    const int right = picture.width() - 1;
    const int bottom = picture.height() - 1;
    EXPECT_EQ(picture.pixel(0, 0), ToQRgb(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(picture.pixel(right, bottom), ToQRgb(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(picture.pixel(1, 1), ToQRgb(GetSysColor(COLOR_3DDKSHADOW)));
    EXPECT_EQ(picture.pixel(right - 1, bottom - 1), ToQRgb(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(picture.pixel(90, 52), ToQRgb(g_crViewColor));
    EXPECT_TRUE(CurveRows(picture).empty());
}

// The whole recording shows both levels and the step between them; the visible range only the level before
// the step. Taking the session away empties the picture at once.
TEST_F(TavikPreViewTest, ModesShowTheWholeRecordingOrTheVisibleRange) {
    preview.SetSession(session.Session());
    const std::set<int> whole = CurveRows(Picture());
    preview.SetMode(CTavikPreView::kVisibleRange);
    const std::set<int> visible = CurveRows(Picture());
    EXPECT_GT(whole.size(), 20u);
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_TRUE(whole.contains(*visible.begin()));
    preview.SetSession(nullptr);
    EXPECT_TRUE(CurveRows(Picture()).empty());
}

} // namespace
