// The printed page of a long session (N = 1e8, 96 channels of full-height noise, the main graph 1920 x 1000
// pixels of plot) with a caption of two lines, a legend of sixteen channels and an information text: the
// whole page onto an A4 landscape image at 600 dots per inch, the graph band drawn alone onto that page at
// its resolution against a full redraw of the same view on the screen in the same run, and the page printed
// into a PDF file.

#include "bench/BenchData.h"

#include "platform/ui/PainterDC.h"
#include "session/document/TavikDoc.h"
#include "session/export/PrintedPage.h"
#include "session/settings/ProgramGlobals.h"
#include "shell/GraphMouseRules.h"
#include "shell/PrintCommands.h"
#include "shell/TavikView1.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <memory>

namespace {

constexpr int kViewWidth = 1920 + kPlotLeftOffset;
constexpr int kViewHeight = 1000 + kPlotTopOffset;
constexpr int kDotsPerInch = 600;
constexpr const char* kScreenRedraw = "print-screen-redraw";

struct PrintedSession {
    CTavikDoc document;
    std::unique_ptr<CTavikView1> view;
};

// The session stays open, and its view shown, for the whole run.
PrintedSession* Printed(benchmark::State& state) {
    static std::unique_ptr<PrintedSession> printed;
    if (!printed) {
        const std::string gvPath = bench::PreparePair(state, bench::kFullHeightNoise1e8);
        if (gvPath.empty())
            return nullptr;
        printed = std::make_unique<PrintedSession>();
        CTavikDoc& document = printed->document;
        document.OpenSession(gvPath);
        document.SetPrintCaption(1);
        document.SetPrintCaptionText("Фидер 2, пуск двигателя\nЗапись от 12.03");
        document.SetPrintInfo(1);
        document.SetPrintInfoText("Испытание 12: замыкание на землю, отключение и повторное включение");
        document.SetPrintLegend(1);
        for (int channel = 0; channel < 16; ++channel)
            document.SetPrintLegendChannel(channel < 8 ? channel : 24 + channel, 1);
        printed->view = std::make_unique<CTavikView1>(&document, nullptr);
        printed->view->resize(kViewWidth, kViewHeight);
        printed->view->show();
        QApplication::processEvents();
    }
    if (!printed->document.HasSession()) {
        state.SkipWithError("the document did not open the pair");
        return nullptr;
    }
    return printed.get();
}

// Filled once, so that no measured page pays for the first touch of its memory.
QImage A4LandscapeImage() {
    const QSize size = QPageSize(QPageSize::A4).sizePixels(kDotsPerInch).transposed();
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    return page;
}

void ScreenRedraw(benchmark::State& state) {
    PrintedSession* printed = Printed(state);
    if (!printed)
        return;
    QImage image(printed->view->size(), QImage::Format_RGB32);
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        CPainterDC dc(image);
        printed->view->OnDraw(&dc);
        watch.Stop();
    }
    bench::RecordReferenceTime(kScreenRedraw, watch.Nanoseconds() / static_cast<double>(state.iterations()));
}

// The graph band as the page lays it out, drawn into its place on the page in the print colours.
void GraphBand(benchmark::State& state) {
    PrintedSession* printed = Printed(state);
    if (!printed)
        return;
    QImage page = A4LandscapeImage();
    const auto mapOntoPage = [&page](QPainter& painter) {
        painter.scale(static_cast<double>(page.width()) / kViewWidth,
                      static_cast<double>(page.height()) / kViewHeight);
    };
    CRect graph;
    {
        QPainter painter(&page);
        mapOntoPage(painter);
        CPainterDC dc(painter);
        graph = LayOutPage(&dc, &printed->document, kViewWidth, kViewHeight).graph;
    }
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        QPainter painter(&page);
        mapOntoPage(painter);
        painter.setClipRect(QRect(graph.left, graph.top, graph.Width(), graph.Height()));
        {
            CPainterDC dc(painter);
            CTavikView1::PrintGraph(&dc, printed->document, {0, 0, kViewWidth, kViewHeight}, graph);
        }
        painter.end();
        watch.Stop();
    }
    bench::ReportRatioToReference(state, "x_screen_redraw", kScreenRedraw,
                                  watch.Nanoseconds() / static_cast<double>(state.iterations()));
}

void WholePageOnImage(benchmark::State& state) {
    PrintedSession* printed = Printed(state);
    if (!printed)
        return;
    QImage page = A4LandscapeImage();
    for (auto _ : state) {
        QPainter painter(&page);
        printed->view->PrintPage(&painter, page.rect());
        painter.end();
    }
    state.counters["page_pixels"] = static_cast<double>(page.width()) * page.height();
}

void WholePageToPdf(benchmark::State& state) {
    PrintedSession* printed = Printed(state);
    if (!printed)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(bench::DataFolder() + "/printed-page.pdf"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    for (auto _ : state)
        PrintOnePage(printer, [printed](QPainter* painter, const QRect& page) {
            printed->view->PrintPage(painter, page);
        });
}

} // namespace

BENCHMARK(ScreenRedraw)
    ->Name("PrintedPage/N=1e8/screen_redraw")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(GraphBand)->Name("PrintedPage/N=1e8/graph_band")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WholePageOnImage)
    ->Name("PrintedPage/N=1e8/a4_landscape_600dpi_image")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(WholePageToPdf)
    ->Name("PrintedPage/N=1e8/a4_landscape_pdf")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
