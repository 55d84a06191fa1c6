#include "platform/core/MessageTarget.h"
#include "platform/ui/controls/Button.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "shell/MainFrame.h"
#include "shell/PrintCommands.h"
#include "shell/ShellFunctions.h"
#include "shell/TavikApp.h"
#include "shell/TavikView1.h"
#include "shell/TavikView2.h"
#include "tests/shell/ViewerInstall.h"
#include "tests/support/DialogItems.h"
#include "tests/support/ModalUser.h"
#include "tests/support/SessionPairWriter.h"
#include "tools/PrintSetupDialog.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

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

// Runs a program of poppler-utils (the independent PDF reader) and answers its standard output; empty when it
// failed, which the test reports.
QByteArray RunReader(const QString& program, const QStringList& arguments) {
    QProcess reader;
    reader.start(program, arguments);
    if (!reader.waitForFinished(60'000) || reader.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << ": " << reader.readAllStandardError().toStdString();
        return {};
    }
    return reader.readAllStandardOutput();
}

bool HasPdfReader() {
    return !QStandardPaths::findExecutable("pdftoppm").isEmpty() &&
           !QStandardPaths::findExecutable("pdftotext").isEmpty();
}

// A word of a PDF page as pdftotext -bbox finds it: its text and its box in points.
struct PdfWord {
    std::string text;
    QRectF box;
};

std::vector<PdfWord> WordsOf(const QByteArray& bboxHtml) {
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    for (auto match = word.globalMatch(QString::fromUtf8(bboxHtml)); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const QPointF topLeft(found.captured(1).toDouble(), found.captured(2).toDouble());
        const QPointF bottomRight(found.captured(3).toDouble(), found.captured(4).toDouble());
        words.push_back({found.captured(5).toStdString(), QRectF(topLeft, bottomRight)});
    }
    return words;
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

    // The page printed into a PDF on A4 in landscape, as the print command prints it, at the printer's high
    // resolution or at dotsPerInch.
    std::string PrintPdf(int dotsPerInch = 0) const {
        const std::string pdf = m_install.File("page.pdf");
        QPrinter printer(QPrinter::HighResolution);
        if (dotsPerInch > 0)
            printer.setResolution(dotsPerInch);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        PrintOnePage(printer,
                     [](QPainter* painter, const QRect& page) { FindView1()->PrintPage(painter, page); });
        return pdf;
    }

    // The PDF rendered by the independent reader at the resolution, without smoothing.
    QImage Render(const std::string& pdf, int dotsPerInch) const {
        const QString png = QString::fromStdString(m_install.File("page-" + std::to_string(dotsPerInch)));
        RunReader("pdftoppm", {"-png", "-r", QString::number(dotsPerInch), "-aa", "no", "-aaVector", "no",
                               "-singlefile", QString::fromStdString(pdf), png});
        return QImage(png + ".png").convertToFormat(QImage::Format_RGB32);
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
    if (!HasPdfReader())
        GTEST_SKIP() << "pdftoppm and pdftotext (poppler-utils) are not installed";
    const QImage pixels = Render(PrintPdf(), 60);
    ASSERT_FALSE(pixels.isNull());
    // A4 landscape at 60 dpi.
    EXPECT_NEAR(pixels.width(), 702, 2);
    EXPECT_NEAR(pixels.height(), 496, 2);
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

// The graph is drawn at the printer's resolution, not stretched from a picture of the screen: the reader
// finds the rulers' labels as text beside the caption and the information, and the legend's entries apart.
TEST_F(PrintPageTest, APdfPageHoldsTheRulersLabelsTheCaptionAndTheLegendAsText) {
    if (!HasPdfReader())
        GTEST_SKIP() << "pdftoppm and pdftotext (poppler-utils) are not installed";
    const std::string pdf = PrintPdf();
    const QString text = QString::fromUtf8(RunReader("pdftotext", {QString::fromStdString(pdf), "-"}));
    for (const char* expected : {"Фидер 2", "пуск двигателя", "Испытание 12"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The time ruler's dates and times of day, and the value ruler's divisions.
    for (const char* pattern : {R"(\d\d/\d\d/\d\d)", R"(\d\d:\d\d:\d\d)", R"(-?\d+\.\d\d)"})
        EXPECT_TRUE(text.contains(QRegularExpression(pattern))) << pattern << " in\n" << text.toStdString();

    const std::vector<PdfWord> words =
        WordsOf(RunReader("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"}));
    std::vector<PdfWord> legend;
    for (const PdfWord& word : words)
        if (word.text.ends_with(';'))
            legend.push_back(word);
    ASSERT_EQ(legend.size(), 4u);
    for (std::size_t i = 0; i < legend.size(); ++i)
        for (std::size_t j = i + 1; j < legend.size(); ++j)
            EXPECT_FALSE(legend[i].box.intersects(legend[j].box)) << legend[i].text << " " << legend[j].text;
}

// At 300 dots per inch the rulers' axes and ticks are lines one pixel wide: the time ruler's axis is a row of
// the ruler ink with no ink just above or below it across its run, and the ticks hanging above it are
// single columns.
TEST_F(PrintPageTest, APdfPageRenderedAt300DpiHasOnePixelRulerLines) {
    if (!HasPdfReader())
        GTEST_SKIP() << "pdftoppm and pdftotext (poppler-utils) are not installed";
    const QImage page = Render(PrintPdf(), 300);
    ASSERT_FALSE(page.isNull());
    const QRgb ink = Pixel(kRulerInk);
    const auto inkOnRow = [&page, ink](int y) {
        int found = 0;
        for (int x = 0; x < page.width(); ++x)
            found += page.pixel(x, y) == ink ? 1 : 0;
        return found;
    };
    // A row just above the axis crosses every tick and no label; the frame's sides at the axis's ends are
    // left out.
    const auto ticksAbove = [&page, ink](int axis) {
        int from = 0;
        while (page.pixel(from, axis) != ink)
            ++from;
        int to = page.width() - 1;
        while (page.pixel(to, axis) != ink)
            --to;
        const int row = axis - 3;
        std::vector<int> runs;
        for (int x = from + 8; x < to - 8;) {
            if (page.pixel(x, row) != ink) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < to - 8 && page.pixel(x, row) == ink)
                ++x;
            runs.push_back(x - start);
        }
        return runs;
    };
    // The axis runs along most of the page's width, one pixel high as the frames round the graph and the
    // legend are, with the ticks above it.
    std::vector<int> runs;
    for (int y = 3; y + 1 < page.height() && runs.size() <= 50; ++y)
        if (inkOnRow(y) > page.width() / 2 && inkOnRow(y - 1) < page.width() / 10 &&
            inkOnRow(y + 1) < page.width() / 10)
            runs = ticksAbove(y);
    ASSERT_GT(runs.size(), 50u) << "no ruler axis one pixel high";
    for (const int run : runs)
        EXPECT_EQ(run, 1);
}

// Printed at 300 dots per inch and read at 300, the page's pixels are the printer's: the frame round the
// graph is one pixel wide, as the rulers' lines are, and the dotted grid has the screen's dots, three pixels
// on and three off, not dots stretched by the page's scale.
TEST_F(PrintPageTest, APdfPageAt300DpiHasOnePixelFramesAndTheScreensGridDots) {
    if (!HasPdfReader())
        GTEST_SKIP() << "pdftoppm and pdftotext (poppler-utils) are not installed";
    g_nScaleStyle = PS_DOT;
    const QImage page = Render(PrintPdf(300), 300);
    ASSERT_FALSE(page.isNull());
    const QRgb ink = Pixel(kRulerInk);
    const auto inkOnColumn = [&page, ink](int x) {
        int found = 0;
        for (int y = 0; y < page.height(); ++y)
            found += page.pixel(x, y) == ink ? 1 : 0;
        return found;
    };
    // The frame's left edge runs down most of the page's height.
    int edge = 0;
    while (edge < page.width() && inkOnColumn(edge) < page.height() / 2)
        ++edge;
    ASSERT_LT(edge, page.width()) << "no frame";
    EXPECT_LT(inkOnColumn(edge + 1), page.height() / 2);
    int rightEdge = page.width() - 1;
    while (rightEdge > edge && inkOnColumn(rightEdge) < page.height() / 2)
        --rightEdge;
    const int across = rightEdge - edge - 1;

    // The rows of the value grid: dotted across the graph, so that about half their pixels between the
    // frame's sides are inked, in many runs; the commonest run is a dot. The rows through the time ruler's
    // ticks have as many runs, of one pixel each, but little ink, and there are the more of them the lower
    // the main graph is on the screen, as the page is its client rectangle stretched.
    std::map<int, int> runLengths;
    for (int y = 0; y < page.height(); ++y) {
        std::vector<int> runs;
        int inked = 0;
        for (int x = edge + 1; x < rightEdge;) {
            if (page.pixel(x, y) != ink) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < rightEdge && page.pixel(x, y) == ink)
                ++x;
            runs.push_back(x - start);
            inked += x - start;
        }
        if (runs.size() > 100 && inked > across * 35 / 100 && inked < across * 65 / 100)
            for (const int run : runs)
                ++runLengths[run];
    }
    ASSERT_FALSE(runLengths.empty()) << "no dotted grid line";
    const auto commonest = std::ranges::max_element(
        runLengths, [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_NEAR(commonest->first, 3, 1);
}

// A curve of the paper's colour, as the first channel's default white on white paper, would vanish: it is
// drawn in the frame colour, as black ink draws every curve.
TEST_F(PrintPageTest, ACurveOfThePapersColourIsPrintedInTheFrameColour) {
    g_bDrawScale = FALSE;
    g_crPrnColor = kCurve;
    const QImage page = PrintMainGraph();
    g_crPrnColor = kPaper;
    // Inside the plot, clear of the frames: the curve in the ruler ink.
    const QRect plot(2 * 60 + 8, page.height() / 4, page.width() - 2 * 60 - 16, page.height() / 3);
    int ink = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        for (int x = plot.left(); x <= plot.right(); ++x)
            ink += page.pixel(x, y) == Pixel(kRulerInk) ? 1 : 0;
    EXPECT_GT(ink, 100);
}

// A label of the paper's colour, as the first label's default white is on white paper, is printed in the
// frame colour as the curves are: its line runs down the plot in the ruler ink.
TEST_F(PrintPageTest, ALabelOfThePapersColourIsPrintedInTheFrameColour) {
    g_bDrawScale = FALSE;
    CTavikDoc& doc = *static_cast<CTavikDoc*>(FindView1()->GetDocument());
    doc.AddLabel(0, 0, 1000, 100, 500, 50);
    ASSERT_EQ(doc.GetLabelCount(), 1);
    doc.SetLabelColor(0, kPaper);
    const QImage page = PrintMainGraph();
    // Inside the plot, clear of the frames: a column of the ruler ink down most of it is the label's line.
    const QRect plot(2 * 60 + 8, page.height() / 4, page.width() - 2 * 60 - 16, page.height() / 3);
    int lines = 0;
    for (int x = plot.left(); x <= plot.right(); ++x) {
        int ink = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            ink += page.pixel(x, y) == Pixel(kRulerInk) ? 1 : 0;
        lines += ink > plot.height() / 2 ? 1 : 0;
    }
    EXPECT_GT(lines, 0);
}

// The first print is in landscape, which the wide graph fills; a choice made in the print setup holds, also
// through a later setup that is cancelled.
TEST_F(PrintPageTest, TheFirstPrintIsInLandscapeAndTheSetupsChoiceHolds) {
    QPrinter& printer = ApplicationPrinter();
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    CTavikDoc* doc = static_cast<CTavikDoc*>(FindView1()->GetDocument());
    using testsupport::Item;
    testsupport::ModalUser user;
    user.Then<CPrintSetupDialog>([](CPrintSetupDialog& dialog) {
            EXPECT_EQ(Item<CButton>(dialog, IDC_PRINT_SETUP_LANDSCAPE).GetCheck(), 1);
            Item<CButton>(dialog, IDC_PRINT_SETUP_PORTRAIT).click();
            Item<CButton>(dialog, IDOK).click();
        })
        .Then<CPrintSetupDialog>([](CPrintSetupDialog& dialog) {
            EXPECT_EQ(Item<CButton>(dialog, IDC_PRINT_SETUP_PORTRAIT).GetCheck(), 1);
            Item<CButton>(dialog, IDCANCEL).click();
        });
    RunPrintSetup(doc, FindView1());
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    RunPrintSetup(doc, FindView1());
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    printer.setPageOrientation(QPageLayout::Landscape);
}

} // namespace
