#include "shell/TavikView2.h"

#include "platform/core/DeviceContext.h"
#include "platform/ui/CursorResources.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "session/samples/GraphRulers.h"
#include "session/settings/ProgramGlobals.h"
#include "shell/OverviewStripGeometry.h"
#include "shell/PrintCommands.h"
#include "shell/TavikView1.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace {

constexpr int kStripCursor = 726;
constexpr COLORREF kFocusFrameColor = RGB(255, 255, 200);

} // namespace

CTavikView2::CTavikView2(CTavikDoc* document, QWidget* parent) : CView(document, parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted from the off-screen image: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button arrive too, so that one ends a drag whose release went elsewhere.
    setMouseTracking(true);
    // The strip shows its one cursor whatever the main graph's mouse mode.
    setCursor(CursorOfResource(kStripCursor));
}

CTavikDoc* CTavikView2::Document() const {
    return static_cast<CTavikDoc*>(GetDocument());
}

const MessageMap* CTavikView2::ThisMessageMap() {
    using Self = CTavikView2;
    static constexpr MessageMapEntry kEntries[] = {
        OnCommand<ID_FILE_PRINT_SETUP, &Self::OnFilePrintSetup>(),
        OnCommand<ID_FILE_PRINT, &Self::OnFilePrint>(),
        OnUpdateCommandUI<ID_FILE_PRINT, &Self::OnUpdateNeedsSession>(),
        OnCommand<ID_FILE_PRINT_PREVIEW, &Self::OnFilePrintPreview>(),
        OnUpdateCommandUI<ID_FILE_PRINT_PREVIEW, &Self::OnUpdateNeedsSession>(),
    };
    static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
    return &kMap;
}

void CTavikView2::PrintPage(QPainter* painter, const QRect& page) {
    const CTavikDoc* document = Document();
    if (!document)
        return;
    for (CMessageTarget* view : document->GetViews())
        if (auto* mainGraph = dynamic_cast<CTavikView1*>(view)) {
            mainGraph->PrintPage(painter, page);
            return;
        }
}

void CTavikView2::OnUpdateNeedsSession(CCmdUI* cmdUI) {
    const CTavikDoc* document = Document();
    cmdUI->Enable(document && document->HasSession());
}

void CTavikView2::OnFilePrintSetup() {
    RunPrintSetup(Document(), this);
}

void CTavikView2::OnFilePrint() {
    RunPrint([this](QPainter* painter, const QRect& page) { PrintPage(painter, page); }, this);
}

void CTavikView2::OnFilePrintPreview() {
    RunPrintPreview([this](QPainter* painter, const QRect& page) { PrintPage(painter, page); }, this);
}

void CTavikView2::paintEvent(QPaintEvent*) {
    m_buffer.Paint(*this, [this](CDC* dc) { OnDraw(dc); });
}

void CTavikView2::OnDraw(CDC* dc) {
    const CTavikDoc* document = Document();
    if (!dc || !document)
        return;
    const CRect client{0, 0, width(), height()};
    FillRectWithColor(dc, client, g_crViewColor);
    dc->SetBkColor(g_crViewColor);
    const std::int64_t samples = document->GetSampleCount();
    // The whole session, even when the channel is hidden in the main graph, about the strip's mid-height.
    document->DrawActiveChannel(dc, client.left, client.top, client.right, client.bottom, 0,
                                static_cast<double>(samples - 1), TRUE, g_bUseGraphStyle, FALSE, g_bRealVRule,
                                TRUE);
    if (m_hasFocus)
        DrawFocusFrame(dc, client, kFocusFrameColor);
    const StripBand band =
        VisibleRangeBand(samples, document->GetViewStart(), document->GetViewEnd(), client.Width());
    dc->InvertRect({band.left, client.top, band.right, client.bottom});
}

void CTavikView2::CenterViewAt(int x) {
    CTavikDoc* document = Document();
    if (!document || width() <= 0)
        return;
    const StripRange range = RangeCentredAt(x, width(), document->GetSampleCount(), document->GetViewWidth());
    // The document repaints both views.
    document->SetViewRange(range.first, range.last);
}

void CTavikView2::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        CenterViewAt(event->position().toPoint().x());
    }
}

void CTavikView2::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

// Qt keeps sending the moves of a drag begun here after the mouse has left the strip; the strip follows only
// while the mouse is over it, and takes up the drag again when it comes back with the button still held.
void CTavikView2::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton))
        m_dragging = false;
    else if (m_dragging && rect().contains(at))
        CenterViewAt(at.x());
}

void CTavikView2::wheelEvent(QWheelEvent* event) {
    if (CTavikDoc* document = Document())
        document->ScrollByWheel(event->angleDelta().y());
}

void CTavikView2::focusInEvent(QFocusEvent*) {
    m_hasFocus = true;
    repaint();
}

void CTavikView2::focusOutEvent(QFocusEvent*) {
    m_hasFocus = false;
    repaint();
}
