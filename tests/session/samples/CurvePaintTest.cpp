#include "platform/ui/PainterDC.h"
#include "session/samples/SessionData.h"

#include "tests/support/MappedSessionPair.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::MappedSessionPair;
using testsupport::SessionPairRecipe;
using testsupport::TempDir;
using testsupport::WriteSessionPair;

constexpr COLORREF kInk = RGB(200, 30, 60);
constexpr QRgb kInkPixel = qRgb(200, 30, 60);
constexpr QRgb kPaperPixel = qRgb(255, 255, 255);

QImage Paper(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kPaperPixel);
    return image;
}

// The pixels painted in the channel's colour; a thin solid line paints nothing else.
std::vector<CPoint> InkedPixels(const QImage& image) {
    std::vector<CPoint> inked;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            EXPECT_TRUE(pixel == kInkPixel || pixel == kPaperPixel) << "(" << x << ", " << y << ")";
            if (pixel == kInkPixel)
                inked.push_back({x, y});
        }
    }
    return inked;
}

class CurvePaintTest : public ::testing::Test {
protected:
    // One analog channel in the ink colour with unit gain; nominal and zero line set by the caller.
    CSessionData& Open(std::int64_t sampleCount, std::function<std::int32_t(int, std::int64_t)> code,
                       double nominal, double kSeek) {
        SessionPairRecipe recipe;
        recipe.analogCount = 1;
        recipe.digitalCount = 0;
        recipe.sampleCount = sampleCount;
        recipe.code = std::move(code);
        recipe.settings = [=](AnalogSettingsBlock& analog, DigitalSettingsBlock&) {
            analog.LineWidth[0] = 1;
            analog.Color[0] = static_cast<std::int32_t>(kInk);
            analog.KY[0] = 1;
            analog.KSeek[0] = kSeek;
            analog.Visible[0] = 1;
            analog.Nominal[0] = nominal;
            analog.Gain[0] = 1;
        };
        const std::string path = m_dir.File("paint" + std::to_string(m_pairs.size()) + ".gv");
        WriteSessionPair(path, recipe);
        m_pairs.push_back(std::make_unique<MappedSessionPair>(path));
        return m_pairs.back()->Session();
    }

    TempDir m_dir;
    std::vector<std::unique_ptr<MappedSessionPair>> m_pairs;
};

// A ramp (code = sample) over samples 0 .. 49 on the plot (10, 20) .. (108, 80): 2 px per sample and, with
// the zero line at the plot's bottom and nominal 30, one row per code: vertex i at (10 + 2i, 80 - i).
TEST_F(CurvePaintTest, ThinLinePaintsThroughTheVertices) {
    const CSessionData& session = Open(
        60, [](int, std::int64_t sample) { return static_cast<std::int32_t>(sample); }, 30, 1.0);
    QImage image = Paper(130, 100);
    {
        CPainterDC dc(image);
        session.DrawChannel(&dc, 10, 20, 108, 80, 0, 0, 49, FALSE, FALSE, FALSE, TRUE, FALSE);
    }

    // Each vertex starts a line, so its pixel is painted (the last one ends the curve and may be left out).
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(image.pixel(10 + 2 * i, 80 - i), kInkPixel) << "vertex " << i;
    std::vector<bool> columnInked(image.width(), false);
    for (const CPoint& p : InkedPixels(image)) {
        columnInked[static_cast<std::size_t>(p.x)] = true;
        EXPECT_GE(p.x, 10);
        EXPECT_LE(p.x, 110); // the line runs on to the sample after the range: vertex 50
        EXPECT_LE(std::abs(p.y - (80 - (p.x - 10) / 2.0)), 1.0) << "(" << p.x << ", " << p.y << ")";
    }
    for (int x = 10; x < 108; ++x)
        EXPECT_TRUE(columnInked[static_cast<std::size_t>(x)]) << "column " << x;
}

// 2,000,000 samples on 0 but for one of 1000 (the nominal) at sample 1,234,567. On a plot 200 wide and 100
// high from (20, 10), the zero line lies on row 60 and the spike reaches the plot's top row 10, in whichever
// form the range calls for.
TEST_F(CurvePaintTest, OneSampleSpikeReachesTheTopAtEveryLevelOfDetail) {
    constexpr std::int64_t kSpike = 1'234'567;
    const CSessionData& session = Open(
        2'000'000, [](int, std::int64_t sample) { return sample == kSpike ? 1000 : 0; }, 1000, 0.5);

    struct Case {
        const char* form;
        double first;
        double last;
    };
    const Case cases[] = {
        {"every sample", kSpike - 50, kSpike + 49},         // 100 samples
        {"raw min/max", kSpike - 5000, kSpike + 4999},      // 10,000 samples
        {"level 100", kSpike - 50'000, kSpike + 49'999},    // 100,000 samples
        {"level 1000", kSpike - 500'000, kSpike + 499'999}, // 1,000,000 samples
        {"level 10000", 0, 1'999'999},                      // the whole recording
    };
    constexpr int kLeft = 20;
    constexpr int kWidth = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        QImage image = Paper(240, 130);
        {
            CPainterDC dc(image);
            session.DrawChannel(&dc, kLeft, 10, kLeft + kWidth, 110, 0, c.first, c.last, FALSE, FALSE, FALSE,
                                TRUE, TRUE);
        }
        const double spikeX = kLeft + (kSpike - c.first) * kWidth / (c.last - c.first + 1);
        bool reachesTop = false;
        for (const CPoint& p : InkedPixels(image)) {
            const double fromSpike = std::abs(p.x - spikeX);
            if (p.y <= 11 && fromSpike <= 2)
                reachesTop = true;
            // Above the zero line there is nothing but the spike.
            if (p.y < 55) {
                EXPECT_LE(fromSpike, 3) << "(" << p.x << ", " << p.y << ")";
            }
        }
        EXPECT_TRUE(reachesTop) << "spike expected near column " << spikeX;
        EXPECT_EQ(image.pixel(kLeft + 10, 60), kInkPixel);
        EXPECT_EQ(image.pixel(kLeft + kWidth - 10, 60), kInkPixel);
    }
}

// A staircase of pseudo-random steps, a step a sample over the first 100 samples, of 25 samples up to sample
// 20,000 and of 5000 beyond: on a plot 200 wide every level of detail gets steep segments, tall strokes and
// steep joins between columns. Analog codes lie within +/- 1000, the nominal; digital bits flip at random.
std::int32_t Staircase(std::int64_t sample) {
    const std::int64_t step = sample < 100 ? 1 : (sample < 20'000 ? 25 : 5000);
    const std::uint64_t mixed = static_cast<std::uint64_t>(sample / step + 1) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::int32_t>((mixed >> 33) % 2001) - 1000;
}

// A click on any pixel a curve paints inside its plot selects it, however steep the curve runs there: the
// hit test follows the segments as drawn, not the curve's height at the click's position alone.
TEST_F(CurvePaintTest, EveryPaintedPixelOfACurveIsHitAtEveryLevelOfDetail) {
    SessionPairRecipe recipe;
    recipe.analogCount = 1;
    recipe.digitalCount = 1;
    recipe.sampleCount = 2'000'000;
    recipe.code = [](int, std::int64_t sample) { return Staircase(sample); };
    recipe.bit = [](int, std::int64_t sample) { return Staircase(sample) > 0; };
    recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
        analog.LineWidth[0] = digital.LineWidth[0] = 1;
        analog.Color[0] = digital.Color[0] = static_cast<std::int32_t>(kInk);
        analog.KY[0] = digital.KY[0] = 1;
        analog.KSeek[0] = digital.KSeek[0] = 0.5;
        analog.Visible[0] = digital.Visible[0] = 1;
        analog.Nominal[0] = 1000;
        analog.Gain[0] = digital.Gain[0] = 1;
    };
    const std::string path = m_dir.File("staircase.gv");
    WriteSessionPair(path, recipe);
    MappedSessionPair pair(path);
    const CSessionData& session = pair.Session();

    struct Case {
        const char* form;
        double first;
        double last;
    };
    const Case cases[] = {
        {"every sample", 0, 99},         // 2 px a sample
        {"raw min/max", 10'000, 19'999}, // 50 samples a column
        {"level 100", 100'000, 199'999}, // 5 records a column
        {"level 1000", 0, 999'999},      // 5 entries a column
        {"level 10000", 0, 1'999'999},   // 1 entry a column
    };
    const CRect kPlot{20, 10, 220, 110};
    for (const int channel : {0, 32}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.form << ", channel " << channel);
            QImage image = Paper(260, 130);
            {
                CPainterDC dc(image);
                session.DrawChannel(&dc, kPlot.left, kPlot.top, kPlot.right, kPlot.bottom, channel, c.first,
                                    c.last, FALSE, FALSE, FALSE, TRUE, FALSE);
            }
            int inside = 0;
            for (const CPoint& p : InkedPixels(image)) {
                if (!kPlot.PtInRect(p))
                    continue;
                ++inside;
                EXPECT_TRUE(session.HitTestChannel(p.x - kPlot.left, p.y - kPlot.top, kPlot.left, kPlot.top,
                                                   kPlot.right, kPlot.bottom, channel, c.first, c.last, FALSE,
                                                   TRUE, FALSE))
                    << "painted pixel (" << p.x << ", " << p.y << ")";
            }
            EXPECT_GT(inside, kPlot.Width()) << "the curve must be painted across the plot";
        }
    }
}

} // namespace
