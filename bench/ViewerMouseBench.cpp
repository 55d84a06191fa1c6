// The mouse over the main graph of a long session (N = 1e8, 96 channels of full-height noise, the plot
// 1920 x 1000 pixels): one move with the crosshair, from sending the event to the painted view, against a
// full redraw of the same view in the same run; and a move with ten labels in view, and one that drags a
// label, with the whole view painted again after it as the document asks. A move draws no curve: the curves
// lie in a layer that only a change of what they show draws again.

#include "bench/BenchData.h"

#include "platform/ui/PainterDC.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "shell/GraphMouseRules.h"
#include "shell/TavikView1.h"

#include <QApplication>
#include <QMouseEvent>

#include <memory>

namespace {

constexpr int kViewWidth = 1920 + kPlotLeftOffset;
constexpr int kViewHeight = 1000 + kPlotTopOffset;
constexpr const char* kFullRedraw = "full-redraw";

struct ShownSession {
    CTavikDoc document;
    std::unique_ptr<CTavikView1> view;
};

// The session stays open, and its view shown, for the whole run: opening it costs far more than anything
// measured here.
ShownSession* Shown(benchmark::State& state) {
    static std::unique_ptr<ShownSession> shown;
    if (!shown) {
        const std::string gvPath = bench::PreparePair(state, bench::kFullHeightNoise1e8);
        if (gvPath.empty())
            return nullptr;
        shown = std::make_unique<ShownSession>();
        shown->document.OpenSession(gvPath);
        shown->view = std::make_unique<CTavikView1>(&shown->document, nullptr);
        shown->view->resize(kViewWidth, kViewHeight);
        shown->view->show();
        QApplication::processEvents();
    }
    if (!shown->document.HasSession()) {
        state.SkipWithError("the document did not open the pair");
        return nullptr;
    }
    g_nMouseMode = MOUSE_MODE_SELECT;
    shown->document.DeleteAllLabels();
    return shown.get();
}

void Send(QWidget& view, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(view.mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void FullRedraw(benchmark::State& state) {
    ShownSession* shown = Shown(state);
    if (!shown)
        return;
    QImage image(shown->view->size(), QImage::Format_RGB32);
    bench::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        CPainterDC dc(image);
        shown->view->OnDraw(&dc);
        watch.Stop();
    }
    bench::RecordReferenceTime(kFullRedraw, watch.Nanoseconds() / static_cast<double>(state.iterations()));
}

// Moves back and forth between two points, each move painted before the next is sent; with repaintAll the
// whole view is painted after each move too, as the document asks when the move changed a label.
void TimeMoves(benchmark::State& state, QWidget& view, QPoint a, QPoint b, Qt::MouseButtons held,
               bool repaintAll = false) {
    bench::Stopwatch watch;
    bool toB = true;
    for (auto _ : state) {
        watch.Start();
        Send(view, QEvent::MouseMove, toB ? b : a, Qt::NoButton, held);
        if (repaintAll)
            view.repaint();
        watch.Stop();
        toB = !toB;
    }
    bench::ReportRatioToReference(state, "x_full_redraw", kFullRedraw,
                                  watch.Nanoseconds() / static_cast<double>(state.iterations()));
}

void CrosshairMove(benchmark::State& state) {
    ShownSession* shown = Shown(state);
    if (!shown)
        return;
    const int layers = shown->view->LayerDrawCount();
    TimeMoves(state, *shown->view, {700, 500}, {701, 501}, Qt::NoButton);
    if (layers == 0 || shown->view->LayerDrawCount() != layers)
        state.SkipWithError("the view was not painted, or its moves drew the curves");
}

// Ten labels spread over the range, each with a value box for every channel.
void AddTenLabels(ShownSession& shown) {
    for (int i = 0; i < 10; ++i)
        shown.document.AddLabel(kPlotLeftOffset, kPlotTopOffset, kViewWidth, kViewHeight,
                                kPlotLeftOffset + 100 + i * 180, 100 + i * 50);
    shown.view->repaint();
}

void MoveWithTenLabels(benchmark::State& state) {
    ShownSession* shown = Shown(state);
    if (!shown)
        return;
    AddTenLabels(*shown);
    TimeMoves(state, *shown->view, {700, 500}, {701, 501}, Qt::NoButton);
}

void MoveDraggingALabel(benchmark::State& state) {
    ShownSession* shown = Shown(state);
    if (!shown)
        return;
    AddTenLabels(*shown);
    const CRect flag = shown->document.GetLabelFlagRect(0);
    const QPoint onFlag{(flag.left + flag.right) / 2, (flag.top + flag.bottom) / 2};
    Send(*shown->view, QEvent::MouseMove, onFlag, Qt::NoButton, Qt::NoButton);
    Send(*shown->view, QEvent::MouseButtonPress, onFlag, Qt::LeftButton, Qt::LeftButton);
    if (g_nMouseMode != MOUSE_MODE_LABEL_DRAG) {
        state.SkipWithError("the press on the flag did not start a label drag");
        return;
    }
    const double position = shown->document.GetLabelPosition(0);
    TimeMoves(state, *shown->view, onFlag, onFlag + QPoint(1, 0), Qt::LeftButton, true);
    if (shown->document.GetLabelPosition(0) == position && state.iterations() % 2 == 1)
        state.SkipWithError("the moves did not drag the label");
    Send(*shown->view, QEvent::MouseButtonRelease, onFlag, Qt::LeftButton, Qt::NoButton);
}

} // namespace

BENCHMARK(FullRedraw)->Name("MainGraph/N=1e8/full_redraw")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CrosshairMove)
    ->Name("MainGraph/N=1e8/crosshair_move")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(MoveWithTenLabels)
    ->Name("MainGraph/N=1e8/move_with_ten_labels")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(MoveDraggingALabel)
    ->Name("MainGraph/N=1e8/move_dragging_a_label")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
