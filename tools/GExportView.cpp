#include "tools/GExportView.h"

#include "platform/core/SystemColors.h"
#include "platform/ui/PainterDC.h"
#include "session/export/PrintedPage.h"
#include "session/samples/GraphRulers.h"
#include "session/samples/SessionData.h"
#include "session/settings/ProgramGlobals.h"

#include <QPainter>

namespace {

const CRect kPicture{0, 0, kPictureWidth, kPictureHeight};

// The rulers of the picture carry no crosshair: their marks go to the column and the row just outside it.
constexpr int kNoCrosshair = -1;

// The samples the picture shows, and their times.
struct PictureRange {
    double first = 0;
    double last = 0;
    double startTime = 0;
    double endTime = 0;
};

// The whole recording's time scale belongs with the whole recording's curves, so that the rulers name the
// times of what is drawn under them.
PictureRange RangeOf(const CSessionData& session, int rangeMode) {
    if (rangeMode == CGExportView::kVisibleRange)
        return {session.GetViewStart(), session.GetViewEnd(), session.GetViewStartTime(),
                session.GetViewEndTime()};
    const auto last = static_cast<double>(session.GetSampleCount() - 1);
    return {0, last, session.GetStartTime(), session.GetStartTime() + last * session.GetSamplePeriod()};
}

} // namespace

CGExportView::CGExportView()
    : CWnd(this, /*attached=*/false), m_image(kPictureWidth, kPictureHeight, QImage::Format_RGB32),
      m_pixels(static_cast<std::size_t>(kPictureWidth) * kPictureHeight) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CGExportView::~CGExportView() = default;

void CGExportView::SetSession(CSessionData* session) {
    m_session = session;
    Invalidate();
    UpdateWindow();
}

void CGExportView::SetRangeMode(int mode) {
    m_rangeMode = mode;
    Invalidate();
    UpdateWindow();
}

// Visible channels only, each at its own height, in the print colours; grid, rulers and curves in black when
// printing in black ink.
void CGExportView::DrawPicture(CDC* dc, const CSessionData* session, int rangeMode) {
    if (!dc)
        return;
    FillRectWithColor(dc, kPicture, g_crPrnColor);
    if (!session)
        return;
    const COLORREF ink = PrintFrameColor();
    const CurveInk curveInk = PrintCurveInk();
    const CRect plot = PlotRectOf(kPicture);
    const CRect valueBand = ValueRulerRectOf(kPicture);
    const PictureRange range = RangeOf(*session, rangeMode);
    const double ky = session->GetActiveChannelKY();
    const double kSeek = session->GetActiveChannelKSeek();
    const double nominal = session->GetActiveChannelNominal();
    if (g_bDrawScale) {
        DrawTimeGrid(dc, plot, ink, range.startTime, range.endTime);
        DrawValueGrid(dc, plot, ink, DividePictureValues(plot, ky, kSeek, nominal, g_bRealVRule));
    }
    if (rangeMode == kVisibleRange)
        session->DrawAllChannels(dc, plot.left, plot.top, plot.right, plot.bottom, FALSE, g_bUseGraphStyle,
                                 curveInk, g_bRealVRule, FALSE);
    else
        session->DrawWholeSession(dc, plot.left, plot.top, plot.right, plot.bottom, FALSE, g_bUseGraphStyle,
                                  curveInk, g_bRealVRule, FALSE);
    session->DrawActiveChannel(dc, plot.left, plot.top, plot.right, plot.bottom, range.first, range.last,
                               FALSE, g_bUseGraphStyle, curveInk, g_bRealVRule, FALSE);
    DrawTimeRuler(dc, TimeRulerRectOf(kPicture), kNoCrosshair, kNoCrosshair, g_crPrnColor, ink,
                  range.startTime, range.endTime);
    DrawValueRuler(dc, valueBand, kNoCrosshair, g_crPrnColor, ink,
                   DividePictureValues(valueBand, ky, kSeek, nominal, g_bRealVRule),
                   session->GetActiveChannelName(), session->GetActiveChannelUnit(), g_bRealVRule);
    FillRectWithColor(dc, RulerCornerRectOf(kPicture), g_crPrnColor);
}

void CGExportView::RenderPicture() {
    {
        CPainterDC dc(m_image);
        DrawPicture(&dc, m_session, m_rangeMode);
    }
    COLORREF* pixel = m_pixels.data();
    for (int y = 0; y < kPictureHeight; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        for (int x = 0; x < kPictureWidth; ++x)
            *pixel++ = RGB(qRed(row[x]), qGreen(row[x]), qBlue(row[x]));
    }
}

void CGExportView::paintEvent(QPaintEvent*) {
    RenderPicture();
    QPainter painter(this);
    painter.drawImage(rect(), m_image);
    // The widget's own size: the view paints the same whether a dialog holds it or not.
    CRect client{0, 0, width(), height()};
    CPainterDC dc(painter);
    dc.Draw3dRect(client, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE));
    client.DeflateRect(1, 1);
    dc.Draw3dRect(client, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}
