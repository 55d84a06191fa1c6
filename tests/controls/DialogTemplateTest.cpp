/*
 * Checks the conversion from dialog units to pixels, how base units are measured from a font, and
 * the template registry keyed by id. Conversion cases run as a parameterised suite, each traced in
 * its own comment.
 */
#include "platform/ui/dialogs/DialogTemplate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>

namespace {

// rect is left, top, width and height in dialog units; pixels is left, top, right and bottom.
struct ConversionCase {
    DialogBaseUnits units;
    DialogUnitRect rect;
    CRect pixels;
};

class DialogUnitConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(DialogUnitConversion, ScalesEachEdgeByAQuarterAverageWidthAndAnEighthHeight) {
    EXPECT_EQ(GetParam().units.ToPixels(GetParam().rect), GetParam().pixels);
}

// First case: left 4 * 8 / 4 = 8, right (4 + 40) * 8 / 4 = 88, top 8 * 16 / 8 = 16, bottom 24 * 16
// / 8 = 48.
INSTANTIATE_TEST_SUITE_P(
    Rounding, DialogUnitConversion,
    testing::Values(
        // Whole results.
        ConversionCase{{8, 16}, {4, 8, 40, 16}, {8, 16, 88, 48}},
        // Halves round up: 3 * 6 / 4 = 4.5, 5 * 6 / 4 = 7.5, 1 * 12 / 8 = 1.5.
        ConversionCase{{6, 12}, {3, 1, 2, 2}, {5, 2, 8, 5}},
        // Below a half rounds down: 1 * 7 / 4 = 1.75 -> 2, 2 * 7 / 4 = 3.5 -> 4, 3 * 13 / 8 = 4.875 -> 5.
        ConversionCase{{7, 13}, {1, 3, 1, 0}, {2, 5, 4, 5}},
        // Each edge is converted on its own, so a width depends on where the item stands.
        ConversionCase{{6, 8}, {1, 0, 2, 8}, {2, 0, 5, 8}},
        ConversionCase{{6, 8}, {2, 0, 2, 8}, {3, 0, 6, 8}},
        // Negative positions (a control partly outside its dialog) round away from zero.
        ConversionCase{{6, 8}, {-3, 0, 3, 8}, {-5, 0, 0, 8}}));

// A cell of 4 by 8 dialog units is exactly one base unit each way; its width may stray half a
// pixel from the average because edges are rounded.
TEST(DialogBaseUnits, FourHorizontalUnitsAreTheAverageLatinLetterAndEightVerticalTheFontHeight) {
    QFont font = QApplication::font();
    for (const int pixelSize : {11, 13, 20}) {
        font.setPixelSize(pixelSize);
        const QFontMetrics metrics(font);
        const double average = metrics.horizontalAdvance(
                                   QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                               52.0;
        const CRect cell = DialogBaseUnits::Of(font).ToPixels({0, 0, 4, 8});
        EXPECT_NEAR(cell.Width(), average, 0.5) << pixelSize;
        EXPECT_EQ(cell.Height(), metrics.height()) << pixelSize;
    }
}

constexpr DialogTemplate kFirst{.id = 9101, .caption = "Первый", .style = 0, .rect = {}, .items = {}};
constexpr DialogTemplate kSecond{.id = 9101, .caption = "Второй", .style = 0, .rect = {}, .items = {}};

// The later registration of 9101 replaces the earlier one, and the registry answers the address of
// the registered template itself.
TEST(DialogTemplateRegistry, FindsTheLatestRegistrationOfAnIdAndNothingForAnUnknownId) {
    RegisterDialogTemplate(kFirst);
    EXPECT_EQ(FindDialogTemplate(9101), &kFirst);
    RegisterDialogTemplate(kSecond);
    EXPECT_EQ(FindDialogTemplate(9101), &kSecond);
    EXPECT_EQ(FindDialogTemplate(9102), nullptr);
}

} // namespace
