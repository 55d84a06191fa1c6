#include "platform/core/MessageTarget.h"
#include "session/MenuCommands.h"
#include "session/ProgramGlobals.h"
#include "session/TavikDoc.h"
#include "shell/MainFrame.h"
#include "shell/PrintCommands.h"
#include "shell/ShellFunctions.h"
#include "shell/TavikApp.h"
#include "shell/TavikView1.h"
#include "shell/TavikView2.h"
#include "tests/shell/ViewerInstall.h"
#include "tests/support/SessionPairWriter.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>

#include <memory>
#include <set>

namespace {

constexpr COLORREF kPaper = RGB(255, 255, 230);
constexpr COLORREF kRulerInk = RGB(0, 0, 255);
constexpr COLORREF kCurve = RGB(255, 0, 0);
constexpr COLORREF kDigitalCurve = RGB(0, 160, 0);

QRgb Pixel(COLORREF color) {
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

std::set<QRgb> ColoursOf(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            colours.insert(line[x] | 0xff000000u);
    }
    return colours;
}

// The viewer on a session of two analog and two digital channels, with every band of the page switched on.
class PrintPageTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = 2;
        recipe.digitalCount = 2;
        recipe.sampleCount = 5000;
        recipe.code = [](int channel, std::int64_t sample) {
            return static_cast<std::int32_t>((sample / 40) % 2 ? 120 + channel * 20 : -120);
        };
        recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
            testsupport::DefaultSettings(analog, digital);
            analog.Color[0] = static_cast<std::int32_t>(kCurve);
            analog.Color[1] = static_cast<std::int32_t>(kCurve);
            digital.Color[0] = static_cast<std::int32_t>(kDigitalCurve);
            digital.Color[1] = static_cast<std::int32_t>(kDigitalCurve);
        };
        WriteSessionPair(m_install.File("s.gv"), recipe);
        m_app = std::make_unique<CTavikApp>(m_install.ExePath(),
                                            std::vector<std::string>{m_install.File("s.gv")});
        ASSERT_EQ(m_app->InitInstance(), TRUE);
        m_app->GetMainFrame()->resize(800, 600);
        g_crPrnColor = kPaper;
        g_crPrnRuleTextAndScaleColor = kRulerInk;
        g_bDrawScale = TRUE;
        g_bBlackPrint = FALSE;

        CTavikDoc& doc = *static_cast<CTavikDoc*>(FindView1()->GetDocument());
        doc.SetPrintCaption(1);
        doc.SetPrintCaptionText("Фидер 2\nпуск двигателя");
        doc.SetPrintInfo(1);
        doc.SetPrintInfoText("Испытание 12");
        doc.SetPrintLegend(1);
        for (const int channel : {0, 1, 32, 33})
            doc.SetPrintLegendChannel(channel, 1);
    }

    void TearDown() override { g_bBlackPrint = FALSE; }

    // The page at twice the main graph's size, so that every unit is two by two pixels.
    QImage Print(const std::function<void(QPainter*, const QRect&)>& printPage) const {
        const CTavikView1* view = FindView1();
        QImage page(2 * view->width(), 2 * view->height(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        printPage(&painter, page.rect());
        painter.end();
        return page;
    }

    QImage PrintMainGraph() const {
        return Print([](QPainter* painter, const QRect& page) { FindView1()->PrintPage(painter, page); });
    }

    testsupport::ViewerInstall m_install;
    std::unique_ptr<CTavikApp> m_app;
};

TEST_F(PrintPageTest, BothViewsPrintTheMainGraphsPage) {
    const QImage fromMainGraph = PrintMainGraph();
    const QImage fromStrip =
        Print([](QPainter* painter, const QRect& page) { FindView2()->PrintPage(painter, page); });
    EXPECT_EQ(fromMainGraph, fromStrip);
    const std::set<QRgb> colours = ColoursOf(fromMainGraph);
    for (const COLORREF expected : {kPaper, kRulerInk, kCurve, kDigitalCurve})
        EXPECT_TRUE(colours.contains(Pixel(expected))) << std::hex << expected;
    // The page is all print: nothing of the white it was drawn on is left.
    EXPECT_FALSE(colours.contains(qRgb(255, 255, 255)));
}

TEST_F(PrintPageTest, BlackInkLeavesOnlyBlackOnThePaper) {
    g_bBlackPrint = TRUE;
    const std::set<QRgb> colours = ColoursOf(PrintMainGraph());
    EXPECT_EQ(colours, (std::set<QRgb>{Pixel(kPaper), qRgb(0, 0, 0)}));
}

TEST_F(PrintPageTest, PrintAndPreviewNeedASessionAndPrintSetupDoesNot) {
    CTavikView1& view = *FindView1();
    CTavikDoc& doc = *static_cast<CTavikDoc*>(view.GetDocument());
    for (const UINT id : {ID_FILE_PRINT_SETUP, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW}) {
        EXPECT_TRUE(IsCommandEnabled(view, id)) << id;
        EXPECT_TRUE(IsCommandEnabled(*FindView2(), id)) << id;
    }
    doc.OnCmdMsg(ID_FILE_CLOSE, CN_COMMAND, nullptr);
    ASSERT_FALSE(doc.HasSession());
    EXPECT_TRUE(IsCommandEnabled(view, ID_FILE_PRINT_SETUP));
    for (const UINT id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW}) {
        EXPECT_FALSE(IsCommandEnabled(view, id)) << id;
        EXPECT_FALSE(IsCommandEnabled(*FindView2(), id)) << id;
    }
}

// The page printed to a PDF on A4 in landscape, as an independent reader renders it: a landscape page with
// the curves' colour and black text on it.
TEST_F(PrintPageTest, APageInAPdfIsReadByAnotherProgram) {
    const std::string pdf = m_install.File("page.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    PrintOnePage(printer,
                 [](QPainter* painter, const QRect& page) { FindView1()->PrintPage(painter, page); });

    QProcess reader;
    const QString png = QString::fromStdString(m_install.File("page"));
    reader.start("pdftoppm", {"-png", "-r", "60", "-singlefile", QString::fromStdString(pdf), png});
    ASSERT_TRUE(reader.waitForFinished(30'000)) << "pdftoppm (poppler-utils) is needed";
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QImage rendered(png + ".png");
    ASSERT_FALSE(rendered.isNull());
    // A4 landscape at 60 dpi.
    EXPECT_NEAR(rendered.width(), 702, 2);
    EXPECT_NEAR(rendered.height(), 496, 2);
    // The reader may blend neighbouring pixels of the page's picture: colours are told apart by their
    // channels.
    const QImage pixels = rendered.convertToFormat(QImage::Format_RGB32);
    const auto count = [&pixels](auto matches) {
        int found = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                found += matches(QColor(pixels.pixel(x, y))) ? 1 : 0;
        return found;
    };
    EXPECT_GT(count([](const QColor& c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }), 50);
    EXPECT_GT(count([](const QColor& c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; }), 50);
    EXPECT_GT(count([](const QColor& c) {
                  return c.red() > 240 && c.green() > 240 && c.blue() > 200 && c.blue() < 245;
              }),
              pixels.width() * pixels.height() / 4);
}

} // namespace
