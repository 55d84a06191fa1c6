/*
 * Draws the graph view and turns mouse, wheel and keyboard input into document operations.
 * Painting uses two layers: a cached off-screen image of the grid and curves, redrawn only when
 * its size or its GraphLayerInputs change, and an over-layer drawn on a fresh copy at every paint.
 * The over-layer holds the labels, the zoom or measure band, the rulers and the focus frame. The
 * mouse follows the global g_nMouseMode: a left press starts one of the zoom, pan, measure or drag
 * states held in member flags, moves carry them on, and a release or a move without the button
 * ends them. Hovering a label flag switches to the label-drag mode, and m_hoverMode brings the
 * earlier mode back once no flag is under the mouse.
 */
#include "shell/TavikView1.h"

#include "messages/PrivateMessages.h"
#include "platform/core/MainWindow.h"
#include "platform/core/ShellServices.h"
#include "platform/ui/CursorResources.h"
#include "platform/ui/PainterDC.h"
#include "session/document/TavikDoc.h"
#include "session/samples/GraphRulers.h"
#include "session/settings/ProgramGlobals.h"
#include "shell/GraphMouseRules.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>

namespace {

constexpr COLORREF kFocusFrameColor = RGB(255, 255, 200);
// The context menu's submenu of label commands, after the five modes and the separator.
constexpr int kLabelSubmenuPosition = 6;
// Upper bounds for the channel scans. SelectChannelAt tests at most 32 analog and 64 digital
// channels, and BeginLabelValueDrag tries all 96 value-box channel slots for each label.
constexpr int kAnalogChannels = 32;
constexpr int kDigitalChannels = 64;
constexpr int kValueBoxChannels = 96;

// The float position is rounded to whole pixels, because the document works with integer CPoints.
CPoint PointOf(const QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    return {at.x(), at.y()};
}

} // namespace

CTavikView1::CTavikView1(CTavikDoc* document, QWidget* parent) : CView(document, parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted from the off-screen image: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The crosshair and the label flags follow the mouse without a button held.
    setMouseTracking(true);
    // The menu is built once here and reused for every right click; OnRButtonDown only enables or
    // greys its label items.
    m_menu.Build();
    // The first cursor is the current mode's cursor with neither Shift nor Ctrl held.
    setCursor(CursorOfResource(CursorIdOf(g_nMouseMode, false, false)));
}

CTavikDoc* CTavikView1::Document() const {
    return static_cast<CTavikDoc*>(GetDocument());
}

void CTavikView1::paintEvent(QPaintEvent* event) {
    CTavikDoc* document = Document();
    if (!document)
        return;
    // The lower layer is judged by what it shows, not by who asked for the paint: the label operations
    // repaint too, and a paint for the crosshair changes nothing under it.
    GraphLayerInputs inputs = GraphLayerInputs::Of(*document, width(), height());
    // The cached layer is drawn again only for a new size or for different inputs. Otherwise the
    // last image is reused, so a paint that only moves the crosshair costs one copy and the
    // over-layer.
    if (m_layer.size() != size() || m_layerInputs != inputs) {
        m_layer = QImage(size(), QImage::Format_RGB32);
        CPainterDC dc(m_layer);
        DrawLayer(&dc, *document);
        // The inputs are stored after drawing, so the next paint compares against what this image
        // really shows.
        m_layerInputs = std::move(inputs);
        // Counts real redraws of the layer, as opposed to paints.
        ++m_layerDrawCount;
    }
    // The picture is reallocated only when the layer's size changed, so it is normally reused from
    // paint to paint.
    if (m_picture.size() != m_layer.size())
        m_picture = QImage(m_layer.size(), QImage::Format_RGB32);
    // Both images have the same size and format, so one memcpy of the layer's bytes copies it
    // whole. The over-layer then draws on the copy and leaves the cache untouched.
    std::memcpy(m_picture.bits(), m_layer.constBits(), static_cast<std::size_t>(m_layer.sizeInBytes()));
    // A paint of the crosshair's strips alone shows nothing of the plot: its labels are left undrawn.
    const CRect plot = PlotRectOf(ClientRect());
    const bool plotShown =
        event->region().intersects(QRect(plot.left, plot.top, plot.Width(), plot.Height()));
    {
        CPainterDC dc(m_picture);
        DrawOverLayer(&dc, *document, plotShown);
    }
    // The flags now stand where this paint put them. When the range moved under a mouse resting on a flag
    // (the wheel, a key, the overview strip), the label-drag mode ends here rather than at the next move.
    if (plotShown && g_nMouseMode == MOUSE_MODE_LABEL_DRAG)
        HoverLabels({m_crosshairX, m_crosshairY});
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

// Draws both layers straight onto the given DC, without the cache, and always with the plot's
// labels.
void CTavikView1::OnDraw(CDC* dc) {
    CTavikDoc* document = Document();
    if (!dc || !document)
        return;
    DrawLayer(dc, *document);
    DrawOverLayer(dc, *document, true);
}

// The order matters: the client background first, then the grids when g_bDrawScale is set, then
// every channel, then the active channel on top.
void CTavikView1::DrawLayer(CDC* dc, CTavikDoc& document) {
    const CRect client = ClientRect();
    const CRect plot = PlotRectOf(client);
    FillRectWithColor(dc, client, g_crViewColor);
    dc->SetBkColor(g_crViewColor);
    if (g_bDrawScale) {
        DrawTimeGrid(dc, plot, g_crViewRuleTextAndScaleColor, document.GetViewStartTime(),
                     document.GetViewEndTime());
        DrawValueGrid(dc, plot, g_crViewRuleTextAndScaleColor, document.GetActiveChannelKY(),
                      document.GetActiveChannelKSeek(), document.GetActiveChannelNominal(), g_bRealVRule);
    }
    document.DrawAllChannels(dc, plot.left, plot.top, plot.right, plot.bottom, FALSE, g_bUseGraphStyle, FALSE,
                             g_bRealVRule, FALSE);
    // Drawn after the others, so the active channel's curve lies above every other curve.
    document.DrawActiveChannel(dc, plot.left, plot.top, plot.right, plot.bottom, document.GetViewStart(),
                               document.GetViewEnd(), FALSE, g_bUseGraphStyle, FALSE, g_bRealVRule, FALSE);
}

void CTavikView1::DrawOverLayer(CDC* dc, CTavikDoc& document, bool plotShown) {
    const CRect client = ClientRect();
    dc->SetBkColor(g_crViewColor);
    if (plotShown)
        DrawPlotOverLayer(dc, document, PlotRectOf(client));
    // The rulers are part of the over-layer because they mark the crosshair's position, which
    // changes with every move.
    DrawTimeRuler(dc, TimeRulerRectOf(client), m_crosshairX, m_crosshairY, g_crViewColor,
                  g_crViewRuleTextAndScaleColor, document.GetViewStartTime(), document.GetViewEndTime());
    DrawValueRuler(dc, ValueRulerRectOf(client), m_crosshairX, m_crosshairY, g_crViewColor,
                   g_crViewRuleTextAndScaleColor, document.GetActiveChannelKY(),
                   document.GetActiveChannelKSeek(), document.GetActiveChannelNominal(),
                   document.GetActiveChannelName(), document.GetActiveChannelUnit(), g_bRealVRule);
    // Fills the corner where the two rulers meet, which neither ruler covers.
    FillRectWithColor(dc, RulerCornerRectOf(client), g_crViewColor);
    // Two pixels lower than the client, so that only the left, top and right edges show.
    if (m_hasFocus)
        DrawFocusFrame(dc, {client.left, client.top, client.right, client.bottom + 2}, kFocusFrameColor);
}

void CTavikView1::DrawPlotOverLayer(CDC* dc, CTavikDoc& document, const CRect& plot) {
    // The value boxes are written on the view's colour, so a value stays readable over the curves.
    const double first = document.GetViewStart();
    const double last = document.GetViewEnd();
    document.DrawLabelLines(dc, plot.left, plot.top, plot.right, plot.bottom, first, last, FALSE, FALSE);
    document.DrawLabelValueBoxes(dc, plot.left, plot.top, plot.right, plot.bottom, first, last, FALSE, FALSE);
    // A frame marks the value box being dragged, for as long as the drag lasts.
    if (m_valueBoxDragging)
        document.DrawLabelValueFrame(dc, plot.left, plot.top, plot.right, plot.bottom, m_valueBoxLabel,
                                     m_valueBoxChannel, first, last, FALSE, FALSE);
    // The zoom band and the measure band both show as an inverted strip between the press and the
    // current x, from one pixel below the plot's top to its bottom. With a press at x 50 and the
    // mouse at x 20, the strip covers x 20 to 50.
    if (m_zoomBand || m_measure)
        dc->InvertRect(
            {std::min(m_press.x, m_current.x), plot.top + 1, std::max(m_press.x, m_current.x), plot.bottom});
    // The flags stand on the plot's bottom edge above everything drawn in the plot.
    document.DrawLabelFlags(dc, plot.left, plot.top, plot.right, plot.bottom, first, last, FALSE, FALSE);
}

void CTavikView1::focusInEvent(QFocusEvent*) {
    // The frame is drawn in the over-layer, so a repaint is enough to show or remove it.
    m_hasFocus = true;
    repaint();
}

void CTavikView1::focusOutEvent(QFocusEvent*) {
    m_hasFocus = false;
    repaint();
}

// ---- The mouse ----

void CTavikView1::ShowCursorOf(Qt::KeyboardModifiers modifiers) {
    // The cursor depends on the mode and on whether Shift and Ctrl are held, the same keys that
    // pick the wheel's action.
    setCursor(CursorOfResource(CursorIdOf(g_nMouseMode, (modifiers & Qt::ShiftModifier) != 0,
                                          (modifiers & Qt::ControlModifier) != 0)));
}

void CTavikView1::keyPressEvent(QKeyEvent* event) {
    // Pressing or releasing Shift or Ctrl changes the cursor at once, without waiting for a mouse
    // move.
    ShowCursorOf(event->modifiers());
    CView::keyPressEvent(event);
}

void CTavikView1::keyReleaseEvent(QKeyEvent* event) {
    ShowCursorOf(event->modifiers());
    CView::keyReleaseEvent(event);
}

void CTavikView1::mousePressEvent(QMouseEvent* event) {
    const CPoint point = PointOf(*event);
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(point);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(point, event->globalPosition().toPoint());
    // Set after the press is handled, because the press may have changed the mode; adding a label,
    // for one, puts the earlier mode back.
    ShowCursorOf(event->modifiers());
}

void CTavikView1::mouseMoveEvent(QMouseEvent* event) {
    // Ctrl decides whether a pan drag shifts only the active channel vertically or every channel.
    OnMouseMove(PointOf(*event), (event->buttons() & Qt::LeftButton) != 0,
                (event->modifiers() & Qt::ControlModifier) != 0);
    ShowCursorOf(event->modifiers());
}

void CTavikView1::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(PointOf(*event));
}

void CTavikView1::wheelEvent(QWheelEvent* event) {
    CTavikDoc* document = Document();
    // Only the vertical wheel delta is used.
    const int delta = event->angleDelta().y();
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    // Shift and Ctrl pick one of four wheel actions. Without a document the view only repaints.
    if (document) {
        if (shift && ctrl)
            document->ScaleChannelsByWheel(delta);
        else if (shift)
            document->ShiftChannelsByWheel(delta);
        else if (ctrl)
            document->ZoomByWheel(delta);
        else
            document->ScrollByWheel(delta);
    }
    update();
}

int CTavikView1::ModeBeforeAddLabel() const {
    const CTavikDoc* document = Document();
    // Reads the mode saved in the document; without a document, add-label mode falls back to
    // select.
    return document ? document->m_savedMouseMode : MOUSE_MODE_SELECT;
}

void CTavikView1::OnLButtonDown(CPoint point) {
    // Presses outside the plot, on the rulers for example, start nothing.
    if (!IsInsidePlot(point.x, point.y, width(), height()))
        return;
    // The label-drag mode was entered over a flag as last painted; since then the label may have left the
    // view (the wheel, a key or the overview strip moved the range) with the mouse resting. The press drags
    // only a label whose flag is under it now, and otherwise acts in the mode the hover left.
    HoverLabels(point);
    switch (g_nMouseMode) {
    case MOUSE_MODE_SELECT:
        // In select mode a press on a label's value box starts dragging it. Otherwise the press
        // picks the channel under it.
        if (!BeginLabelValueDrag(point))
            SelectChannelAt(point);
        repaint();
        break;
    case MOUSE_MODE_ZOOM_IN:
        m_press = m_current = point;
        m_zoomBand = TRUE;
        update();
        break;
    case MOUSE_MODE_ZOOM_OUT:
        // Zoom out happens only on release, and only if the release is inside the plot.
        m_zoomOut = TRUE;
        break;
    case MOUSE_MODE_PAN:
        m_press = m_current = point;
        m_pan = TRUE;
        break;
    case MOUSE_MODE_MEASURE:
        m_press = m_current = point;
        m_measure = TRUE;
        break;
    case MOUSE_MODE_LABEL_DRAG:
        m_press = m_current = point;
        m_labelDragging = TRUE;
        break;
    case MOUSE_MODE_ADD_LABEL:
        // m_menuPoint is kept relative to the plot offsets, as the context menu also keeps it;
        // OnAddLabel adds the plot rectangle's corner back.
        m_menuPoint = {point.x - kPlotLeftOffset, point.y - kPlotTopOffset};
        OnAddLabel();
        // Add-label mode lasts for one label, after which the mode saved in the document comes
        // back.
        g_nMouseMode = ModeBeforeAddLabel();
        platform::Shell().RefreshCursor();
        break;
    default:
        break;
    }
}

void CTavikView1::OnMouseMove(CPoint point, bool leftHeld, bool ctrl) {
    // Leaving the plot ends a hover's label-drag mode, unless a label is being dragged. Outside
    // the plot the crosshair and cursor position are not updated.
    if (!IsInsidePlot(point.x, point.y, width(), height())) {
        if (g_nMouseMode == MOUSE_MODE_LABEL_DRAG && !m_labelDragging) {
            g_nMouseMode = m_hoverMode;
            platform::Shell().RefreshCursor();
        }
        return;
    }
    // A refresh of the cursor moves the mouse onto itself: a drag's work is done only for a real step.
    const bool moved = point != m_current;
    // A move without the left button means the release was missed, so the band is dropped without
    // zooming.
    if (m_zoomBand) {
        if (leftHeld)
            m_current = point;
        else
            m_zoomBand = FALSE;
        update();
    }
    if (m_zoomOut && !leftHeld)
        m_zoomOut = FALSE;
    if (m_pan) {
        if (!leftHeld) {
            m_pan = FALSE;
        } else if (moved) {
            m_current = point;
            // m_press becomes the current point after each step, so each call pans by that step
            // only. With a press at x 100 and moves to 110 and then 115, the view pans by 10 and
            // then by 5.
            PanByPixels(m_press, m_current);
            // The same vertical step also shifts the channels' offsets: only the active channel's
            // with Ctrl held, every channel's without it.
            if (ctrl)
                DragActiveChannelKSeek(m_press, m_current);
            else
                DragAllChannelsKSeek(m_press, m_current);
            m_press = m_current;
        }
    }
    if (m_measure) {
        if (leftHeld) {
            m_current = point;
            const CTavikDoc* document = Document();
            const int plotWidth = PlotRectOf(ClientRect()).Width();
            // The interval runs from the press x to the current x, across the plot's width and the
            // view's time span. Without a document it is 0.
            const std::int64_t interval =
                document ? MeasuredInterval(m_press.x, point.x, plotWidth, document->GetViewStartTime(),
                                            document->GetViewEndTime())
                         : 0;
            // The interval travels in LPARAM.
            SendToMainWindow(UM_STATUSBAR_SHOW_MEASURE, 0, static_cast<LPARAM>(interval));
        } else {
            // A move without the button ends the measurement and empties the status bar's fields,
            // as a release would.
            SendToMainWindow(UM_STATUSBAR_CLEAR_MEASURE);
            m_measure = FALSE;
        }
        update();
    }
    if (m_labelDragging) {
        if (!leftHeld) {
            m_labelDragging = FALSE;
        } else if (point != m_press) {
            // The drag is incremental: DragLabel gets only the step since the last point, and
            // m_press then moves on.
            DragLabel(m_hoveredLabel, m_press, point);
            m_press = point;
        }
    }
    if (m_valueBoxDragging) {
        if (!leftHeld) {
            m_valueBoxDragging = FALSE;
        } else if (point != m_press) {
            DragLabelValue(m_valueBoxLabel, m_valueBoxChannel, m_press, point);
            m_press = point;
        }
        update();
    }
    // The crosshair moves first. The flags are then judged at the new point, which may switch into
    // or out of the label-drag mode.
    MoveCrosshair(point);
    HoverLabels(point);
    // The sample under the cursor goes to the main window on every move inside the plot.
    if (const CTavikDoc* document = Document())
        SendToMainWindow(
            UM_CURSOR_POSITION, 0,
            static_cast<LPARAM>(CursorSampleAt(point.x, PlotRectOf(ClientRect()).Width(),
                                               document->GetViewStart(), document->GetViewWidth())));
}

void CTavikView1::MoveCrosshair(CPoint point) {
    const auto strips = [this](int x, int y) {
        // Each crosshair position marks two 3-pixel strips centred on the point: a column across
        // the time ruler above the plot and a row across the value ruler to its left. At (200, 80)
        // they cover x 199 to 201 and y 79 to 81.
        return QRegion(x - 1, 0, 3, kPlotTopOffset) + QRegion(0, y - 1, kPlotLeftOffset, 3);
    };
    // The old and the new strips are both repainted, which erases the old marks.
    const QRegion changed = strips(m_crosshairX, m_crosshairY) + strips(point.x, point.y);
    m_crosshairX = point.x;
    m_crosshairY = point.y;
    // The region lies outside the plot, so paintEvent skips drawing the plot's labels for it.
    repaint(changed);
}

void CTavikView1::HoverLabels(CPoint point) {
    // The label being dragged stays the one dragged, even when the cursor passes over another label's flag.
    if (m_labelDragging)
        return;
    if (FindLabelAt(point)) {
        // Only the first flag entered saves the mode, so m_hoverMode keeps the mode from before
        // the hover even as the mouse passes from one flag to another.
        if (g_nMouseMode != MOUSE_MODE_LABEL_DRAG) {
            m_hoverMode = g_nMouseMode;
            g_nMouseMode = MOUSE_MODE_LABEL_DRAG;
            platform::Shell().RefreshCursor();
        }
    } else if (g_nMouseMode == MOUSE_MODE_LABEL_DRAG) {
        // Once no flag is under the mouse, the mode from before the hover comes back.
        g_nMouseMode = m_hoverMode;
        platform::Shell().RefreshCursor();
    }
}

// Each state still running ends here, and only the zoom states do anything more on release.
void CTavikView1::OnLButtonUp(CPoint point) {
    if (m_zoomBand) {
        m_zoomBand = FALSE;
        // A release outside the plot drops the band without zooming.
        if (IsInsidePlot(point.x, point.y, width(), height())) {
            m_current = point;
            ZoomToPixels(m_press, m_current);
        }
        update();
    }
    if (m_zoomOut) {
        m_zoomOut = FALSE;
        if (IsInsidePlot(point.x, point.y, width(), height()))
            if (CTavikDoc* document = Document())
                document->ZoomOut();
        update();
    }
    // Panning has nothing to finish on release, because each move has already applied its step.
    m_pan = FALSE;
    if (m_measure) {
        SendToMainWindow(UM_STATUSBAR_CLEAR_MEASURE);
        m_measure = FALSE;
        update();
    }
    if (m_labelDragging) {
        m_labelDragging = FALSE;
        update();
    }
    if (m_valueBoxDragging) {
        m_valueBoxDragging = FALSE;
        update();
    }
}

// ---- The context menu ----

void CTavikView1::OnRButtonDown(CPoint point, QPoint screenPoint) {
    // A right click in add-label mode only cancels that mode; no menu opens.
    if (g_nMouseMode == MOUSE_MODE_ADD_LABEL) {
        g_nMouseMode = ModeBeforeAddLabel();
        platform::Shell().RefreshCursor();
        return;
    }
    BOOL canAdd = FALSE;
    BOOL canDeleteAll = FALSE;
    BOOL onLabel = FALSE;
    CTavikDoc* document = Document();
    if (document && document->HasSession()) {
        // The point is kept relative to the plot offsets, for an Add label chosen from this menu.
        m_menuPoint = {point.x - kPlotLeftOffset, point.y - kPlotTopOffset};
        canAdd = TRUE;
        const int count = document->GetLabelCount();
        canDeleteAll = count > 0;
        // The first label whose flag is under the click becomes the one that Delete and Properties
        // act on. Without a hit the earlier index stays, but both of those items are greyed.
        for (int i = 0; i < count && !onLabel; ++i)
            if (document->HitTestLabelFlag(i, point)) {
                m_deleteLabel = m_editLabel = i;
                onLabel = TRUE;
            }
    }
    if (CMenu* labels = m_menu.GetSubMenu(kLabelSubmenuPosition)) {
        const auto enable = [labels](UINT id, BOOL on) {
            labels->EnableMenuItem(id, on ? MF_ENABLED : MF_GRAYED | MF_DISABLED);
        };
        enable(ID_VIEW1_ADD_LABEL, canAdd);
        enable(ID_VIEW1_DELETE_LABEL, onLabel);
        enable(ID_VIEW1_DELETE_ALL_LABELS, canDeleteAll);
        enable(ID_VIEW1_LABEL_PROPERTIES, onLabel);
    }
    // The menu runs in select mode, so the plain cursor shows over it. The mode in use is kept in
    // m_menuMode.
    m_menuMode = g_nMouseMode;
    g_nMouseMode = MOUSE_MODE_SELECT;
    platform::Shell().RefreshCursor();
    // Any id RunMenuCommand does not handle, including the value returned when nothing is chosen,
    // does nothing.
    const UINT chosen = m_runMenu(m_menu, screenPoint, this);
    // The menu has closed: the mode comes back first, then the chosen item runs and may set another.
    g_nMouseMode = m_menuMode;
    m_menuMode = MOUSE_MODE_SELECT;
    platform::Shell().RefreshCursor();
    RunMenuCommand(chosen);
}

void CTavikView1::RunMenuCommand(UINT id) {
    CTavikDoc* document = Document();
    switch (id) {
    case ID_VIEW1_MODE_SELECT:
    case ID_VIEW1_MODE_PAN:
    case ID_VIEW1_MODE_ZOOM_IN:
    case ID_VIEW1_MODE_ZOOM_OUT:
    case ID_VIEW1_MODE_MEASURE:
        // The mode number is the id's offset from ID_VIEW1_MODE_SELECT plus 1, so select sends 1.
        // This holds only while the five mode ids are consecutive.
        SendToMainWindow(UM_STATUSBAR_MOUSE_MODE, id - ID_VIEW1_MODE_SELECT + 1);
        break;
    case ID_VIEW1_ADD_LABEL:
        OnAddLabel();
        break;
    case ID_VIEW1_DELETE_LABEL:
        if (document)
            document->DeleteLabel(m_deleteLabel);
        break;
    case ID_VIEW1_DELETE_ALL_LABELS:
        if (document)
            document->DeleteAllLabels();
        break;
    case ID_VIEW1_LABEL_PROPERTIES:
        if (document)
            document->EditLabels(m_editLabel);
        break;
    default:
        break;
    }
}

// ---- What the mouse does to the session, through the document ----

void CTavikView1::ZoomToPixels(CPoint press, CPoint release) {
    if (CTavikDoc* document = Document()) {
        const CRect plot = PlotRectOf(ClientRect());
        // Both x values are made relative to the plot's left offset before the document maps them
        // to times.
        document->ZoomToPixels(plot.left, plot.right, press.x - kPlotLeftOffset, release.x - kPlotLeftOffset);
    }
}

void CTavikView1::PanByPixels(CPoint previous, CPoint current) {
    // Panning maps pixels over the whole view's width, from 0 to width(), not over the plot's.
    if (CTavikDoc* document = Document())
        document->PanByPixels(0, width(), previous.x, current.x);
}

void CTavikView1::DragActiveChannelKSeek(CPoint previous, CPoint current) {
    // Vertical drags map pixels over the whole view's height.
    if (CTavikDoc* document = Document())
        document->DragActiveChannelKSeek(0, height(), previous.y, current.y);
}

void CTavikView1::DragAllChannelsKSeek(CPoint previous, CPoint current) {
    if (CTavikDoc* document = Document())
        document->DragAllChannelsKSeek(0, height(), previous.y, current.y);
}

void CTavikView1::DragLabel(int label, CPoint previous, CPoint current) {
    if (CTavikDoc* document = Document()) {
        const CRect plot = PlotRectOf(ClientRect());
        document->DragLabel(label, plot.left, plot.top, plot.right, plot.bottom, previous, current);
    }
}

void CTavikView1::DragLabelValue(int label, int channel, CPoint previous, CPoint current) {
    if (CTavikDoc* document = Document())
        document->DragLabelValue(label, channel, previous, current);
}

BOOL CTavikView1::FindLabelAt(CPoint point) {
    const CTavikDoc* document = Document();
    if (!document)
        return FALSE;
    // The first label whose flag is hit wins. On a miss, m_hoveredLabel keeps its earlier value.
    for (int i = 0; i < document->GetLabelCount(); ++i)
        if (document->HitTestLabelFlag(i, point)) {
            m_hoveredLabel = i;
            return TRUE;
        }
    return FALSE;
}

BOOL CTavikView1::BeginLabelValueDrag(CPoint point) {
    const CTavikDoc* document = Document();
    // Tries every label against each of the 96 channel slots. The first hit records the label, the
    // channel and the press point, and starts the drag.
    if (document)
        for (int i = 0; i < document->GetLabelCount(); ++i)
            for (int j = 0; j < kValueBoxChannels; ++j)
                if (document->HitTestLabelValue(i, j, point)) {
                    m_valueBoxLabel = i;
                    m_valueBoxChannel = j;
                    m_press = m_current = point;
                    m_valueBoxDragging = TRUE;
                    return TRUE;
                }
    // A miss clears any value-box drag left from before.
    m_valueBoxDragging = FALSE;
    return FALSE;
}

void CTavikView1::SelectChannelAt(CPoint point) {
    CTavikDoc* document = Document();
    if (!document)
        return;
    const CRect plot = PlotRectOf(ClientRect());
    // The click is tested in plot-relative coordinates, with the plot rectangle passed alongside.
    const int x = point.x - kPlotLeftOffset;
    const int y = point.y - kPlotTopOffset;
    const auto hits = [&](int channel) {
        return document->HitTestChannel(x, y, plot.left, plot.top, plot.right, plot.bottom, channel,
                                        document->GetViewStart(), document->GetViewEnd(), FALSE, g_bRealVRule,
                                        FALSE) != FALSE;
    };
    ChannelHits found;
    // The counts are capped, so channels past 32 analog or 64 digital are never hit.
    const int analogCount = std::min(document->GetAnalogChannelCount(), kAnalogChannels);
    for (int i = 0; i < analogCount; ++i)
        if (hits(i)) {
            found.analog.push_back(i);
            found.analogNames.push_back(document->GetChannelName(i));
        }
    const int digitalCount = std::min(document->GetDigitalChannelCount(), kDigitalChannels);
    // Digital channels are numbered from kFirstDigitalChannel.
    for (int j = kFirstDigitalChannel; j < kFirstDigitalChannel + digitalCount; ++j)
        if (hits(j)) {
            found.digital.push_back(j);
            found.digitalNames.push_back(document->GetChannelName(j));
        }
    const std::size_t count = found.analog.size() + found.digital.size();
    // A single hit becomes the active channel directly. With several, the chooser decides, and a
    // negative answer means none; without any hit, the active channel stays.
    if (count == 1) {
        document->SetActiveChannel(found.analog.empty() ? found.digital.front() : found.analog.front());
    } else if (count > 1) {
        const int chosen = m_runChooser(found, this);
        if (chosen >= 0)
            document->SetActiveChannel(chosen);
    }
}

void CTavikView1::OnAddLabel() {
    if (CTavikDoc* document = Document()) {
        // The document places a label by a client point: the label and its value boxes go where the click
        // was.
        const CRect plot = PlotRectOf(ClientRect());
        // The plot rectangle's corner is added back to m_menuPoint, so the label and its value
        // boxes go where the click was.
        document->AddLabel(plot.left, plot.top, plot.right, plot.bottom, m_menuPoint.x + plot.left,
                           m_menuPoint.y + plot.top);
    }
}
