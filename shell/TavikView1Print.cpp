// The main graph's printed page: the bands of the page laid out in the view's client coordinates and mapped
// onto the page, the graph drawn into its band in the print colours at the printer's resolution.

#include "shell/TavikView1.h"

#include "platform/ui/PainterDC.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "session/export/PrintedPage.h"
#include "session/samples/GraphRulers.h"
#include "session/settings/ProgramGlobals.h"
#include "shell/PrintCommands.h"

#include <QPainter>

// Routes print setup, print and preview to this view, and gives print and preview
// OnUpdateNeedsSession for their enabling. The entries and the map are static constexpr, so every
// call answers the same pointer.
const MessageMap* CTavikView1::ThisMessageMap() {
    using Self = CTavikView1;
    static constexpr MessageMapEntry kEntries[] = {
        OnCommand<ID_FILE_PRINT_SETUP, &Self::OnFilePrintSetup>(),
        OnCommand<ID_FILE_PRINT, &Self::OnFilePrint>(),
        OnUpdateCommandUI<ID_FILE_PRINT, &Self::OnUpdateNeedsSession>(),
        OnCommand<ID_FILE_PRINT_PREVIEW, &Self::OnFilePrintPreview>(),
        OnUpdateCommandUI<ID_FILE_PRINT_PREVIEW, &Self::OnUpdateNeedsSession>(),
    };
    // Chained to CMessageTarget's map as its base.
    static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
    return &kMap;
}

// Greys out print and preview until there is a document with a session; print setup has no such
// entry and stays unaffected by it.
void CTavikView1::OnUpdateNeedsSession(CCmdUI* cmdUI) {
    const CTavikDoc* document = Document();
    cmdUI->Enable(document && document->HasSession());
}

void CTavikView1::OnFilePrintSetup() {
    RunPrintSetup(Document(), this);
}

void CTavikView1::OnFilePrint() {
    // RunPrint gets a callback that prints through this view's PrintPage, with whatever painter
    // and page rectangle it supplies.
    RunPrint([this](QPainter* painter, const QRect& page) { PrintPage(painter, page); }, this);
}

void CTavikView1::OnFilePrintPreview() {
    RunPrintPreview([this](QPainter* painter, const QRect& page) { PrintPage(painter, page); }, this);
}

void CTavikView1::PrintPage(QPainter* painter, const QRect& page) {
    CTavikDoc* document = Document();
    const int width = this->width();
    const int height = this->height();
    if (!painter || !document || page.isEmpty() || width <= 0 || height <= 0)
        return;
    // Saved here and restored at the end, so the caller's painter leaves with the transform and
    // clip it came with.
    painter->save();
    // The client rectangle onto the page, each way by its own factor; the surfaces take this scale over and
    // draw in the device's own pixels.
    painter->translate(page.topLeft());
    // Example: a client of 800 by 600 on a page of 4000 by 6000 scales x by 5 and y by 10,
    // stretching the graph rather than keeping its aspect. Every layout rectangle below is then in
    // client units.
    painter->scale(static_cast<double>(page.width()) / width, static_cast<double>(page.height()) / height);
    PageLayout layout;
    {
        // Each CPainterDC lives in its own block, which ends before the painter is next saved,
        // clipped or restored.
        CPainterDC dc(*painter);
        layout = LayOutPage(&dc, document, width, height);
    }
    const CRect& graph = layout.graph;
    // The clip sits inside its own save and restore, so only the graph is cut to its band. The
    // frame, legend, caption and info text after it draw unclipped.
    painter->save();
    // Intersected with any clip the caller had already set, not replacing it.
    painter->setClipRect(QRect(graph.left, graph.top, graph.Width(), graph.Height()), Qt::IntersectClip);
    {
        CPainterDC dc(*painter);
        PrintGraph(&dc, *document, ClientRect(), graph);
    }
    painter->restore();
    {
        CPainterDC dc(*painter);
        DrawGraphFrame(&dc, graph);
        DrawLegend(&dc, document, layout.legend);
        DrawLegendFrame(&dc, layout.legend);
        DrawCaption(&dc, document, layout.caption);
        DrawInfoText(&dc, document, layout.info);
    }
    painter->restore();
}

void CTavikView1::PrintGraph(CDC* dc, CTavikDoc& document, const CRect& area, const CRect& graph) {
    // Without a surface, with an empty area, or with a band under one unit either way, nothing is
    // drawn, not even the background.
    if (!dc || area.IsRectEmpty() || graph.Width() < 1 || graph.Height() < 1)
        return;
    FillRectWithColor(dc, graph, g_crPrnColor);
    dc->SetBkColor(g_crPrnColor);
    const COLORREF ink = PrintFrameColor();
    // The plot is the band less the value ruler's width at the left and the time ruler's height at
    // the top; the rulers are drawn into those strips further down.
    const CRect plot{graph.left + kValueRulerWidth, graph.top + kTimeRulerHeight, graph.right, graph.bottom};
    // The grids are drawn only when the settings ask for them, and the value grid follows the
    // active channel's values.
    if (g_bDrawScale) {
        DrawTimeGrid(dc, plot, ink, document.GetViewStartTime(), document.GetViewEndTime());
        DrawValueGrid(dc, plot, ink, document.GetActiveChannelKY(), document.GetActiveChannelKSeek(),
                      document.GetActiveChannelNominal(), g_bRealVRule);
    }
    // The visible range in samples bounds the active channel and the labels; DrawAllChannels takes
    // no range here.
    const double first = document.GetViewStart();
    const double last = document.GetViewEnd();
    document.DrawAllChannels(dc, plot.left, plot.top, plot.right, plot.bottom, FALSE, g_bUseGraphStyle,
                             PrintCurveInk(), g_bRealVRule, FALSE);
    // Drawn after all channels, so the active channel lies over them.
    document.DrawActiveChannel(dc, plot.left, plot.top, plot.right, plot.bottom, first, last, FALSE,
                               g_bUseGraphStyle, PrintCurveInk(), g_bRealVRule, FALSE);
    document.DrawLabelLines(dc, plot.left, plot.top, plot.right, plot.bottom, first, last, FALSE,
                            PrintCurveInk());
    document.DrawLabelValueBoxes(dc, plot.left, plot.top, plot.right, plot.bottom, first, last, FALSE,
                                 PrintCurveInk());
    // No crosshair: its marks go to the row and the column just outside the band.
    const CPoint noCursor{graph.left - 1, graph.top - 1};
    // The rulers come after the curves and labels, so they lie over anything of those that reaches
    // into their strips.
    DrawTimeRuler(dc, {graph.left + kValueRulerWidth, graph.top, graph.right, graph.top + kTimeRulerHeight},
                  noCursor.x, noCursor.y, g_crPrnColor, ink, document.GetViewStartTime(),
                  document.GetViewEndTime());
    DrawValueRuler(dc,
                   {graph.left, graph.top + kTimeRulerHeight, graph.left + kValueRulerWidth, graph.bottom},
                   noCursor.x, noCursor.y, g_crPrnColor, ink, document.GetActiveChannelKY(),
                   document.GetActiveChannelKSeek(), document.GetActiveChannelNominal(),
                   document.GetActiveChannelName(), document.GetActiveChannelUnit(), g_bRealVRule);
    // The corner where the two rulers meet is painted over in the paper colour last, blanking
    // whatever was left there.
    FillRectWithColor(dc,
                      {graph.left, graph.top, graph.left + kValueRulerWidth, graph.top + kTimeRulerHeight},
                      g_crPrnColor);
}
