#include "shell/TavikView1.h"

#include "session/GraphRulers.h"
#include "session/ProgramGlobals.h"
#include "session/TavikDoc.h"

namespace {

constexpr COLORREF kFocusFrameColor = RGB(255, 255, 200);

} // namespace

CTavikView1::CTavikView1(CTavikDoc* document, QWidget* parent) : CView(document, parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted from the off-screen image: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CTavikDoc* CTavikView1::Document() const {
    return static_cast<CTavikDoc*>(GetDocument());
}

void CTavikView1::paintEvent(QPaintEvent*) {
    m_buffer.Paint(*this, [this](CDC* dc) { OnDraw(dc); });
}

void CTavikView1::OnDraw(CDC* dc) {
    CTavikDoc* document = Document();
    if (!dc || !document)
        return;
    const CRect client{0, 0, width(), height()};
    const CRect plot = PlotRectOf(client);

    FillRectWithColor(dc, client, g_crViewColor);
    dc->SetBkColor(g_crViewColor);
    if (g_bDrawScale) {
        DrawTimeGrid(dc, plot, g_crViewRuleTextAndScaleColor, document->GetViewStartTime(),
                     document->GetViewEndTime());
        DrawValueGrid(dc, plot, g_crViewRuleTextAndScaleColor, document->GetActiveChannelKY(),
                      document->GetActiveChannelKSeek(), document->GetActiveChannelNominal(), g_bRealVRule);
    }
    document->DrawAllChannels(dc, plot.left, plot.top, plot.right, plot.bottom, FALSE, g_bUseGraphStyle,
                              FALSE, g_bRealVRule, FALSE);
    document->DrawActiveChannel(dc, plot.left, plot.top, plot.right, plot.bottom, document->GetViewStart(),
                                document->GetViewEnd(), FALSE, g_bUseGraphStyle, FALSE, g_bRealVRule, FALSE);
    // The value boxes are written on the view's colour, so a value stays readable over the curves.
    const double first = document->GetViewStart();
    const double last = document->GetViewEnd();
    document->DrawLabelLines(dc, plot.left, plot.top, plot.right, plot.bottom, first, last, FALSE, FALSE);
    document->DrawLabelValueBoxes(dc, plot.left, plot.top, plot.right, plot.bottom, first, last, FALSE,
                                  FALSE);
    if (m_valueBoxDragging)
        document->DrawLabelValueFrame(dc, plot.left, plot.top, plot.right, plot.bottom, m_valueBoxLabel,
                                      m_valueBoxChannel, first, last, FALSE, FALSE);
    // The flags stand on the plot's bottom edge above everything drawn in the plot.
    document->DrawLabelFlags(dc, plot.left, plot.top, plot.right, plot.bottom, first, last, FALSE, FALSE);
    DrawTimeRuler(dc, TimeRulerRectOf(client), m_crosshairX, m_crosshairY, g_crViewColor,
                  g_crViewRuleTextAndScaleColor, document->GetViewStartTime(), document->GetViewEndTime());
    DrawValueRuler(dc, ValueRulerRectOf(client), m_crosshairX, m_crosshairY, g_crViewColor,
                   g_crViewRuleTextAndScaleColor, document->GetActiveChannelKY(),
                   document->GetActiveChannelKSeek(), document->GetActiveChannelNominal(),
                   document->GetActiveChannelName(), document->GetActiveChannelUnit(), g_bRealVRule);
    FillRectWithColor(dc, RulerCornerRectOf(client), g_crViewColor);
    // Two pixels lower than the client, so that only the left, top and right edges show.
    if (m_hasFocus)
        DrawFocusFrame(dc, {client.left, client.top, client.right, client.bottom + 2}, kFocusFrameColor);
}

void CTavikView1::focusInEvent(QFocusEvent*) {
    m_hasFocus = true;
    repaint();
}

void CTavikView1::focusOutEvent(QFocusEvent*) {
    m_hasFocus = false;
    repaint();
}
