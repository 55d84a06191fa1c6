#pragma once

// The main graph: the open session's visible range as curves over a grid, with the labels, the time ruler
// above, the active channel's value ruler at the left and a focus frame; and the mouse on it, which selects,
// pans, zooms, measures and drags curves, labels and value boxes by the program's mouse mode.
//
// The background, the grids and the curves form a lower layer kept as an image and drawn again only when what
// it shows changes; each paint copies that layer and draws the labels, the drag band, the rulers and the
// focus frame over the copy, so the mouse moving over the graph never draws a curve.

#include "platform/ui/View.h"
#include "shell/GraphLayerInputs.h"
#include "shell/TavikView1Menu.h"
#include "shell/TavikView1Runners.h"

#include <QImage>

#include <optional>

class CCmdUI;
class CTavikDoc;

class CTavikView1 : public CView {
public:
    CTavikView1(CTavikDoc* document, QWidget* parent);

    // Draws the graph of the client rectangle onto dc: nothing without a document.
    void OnDraw(CDC* dc) override;

    // The printed page of the open session, laid out in this view's client coordinates, which are mapped onto
    // the page rectangle of the painter's device and drawn there at the device's resolution: nothing for a
    // null painter, an empty page or without a document.
    void PrintPage(QPainter* painter, const QRect& page);
    // The graph band of a page of the area, in the print colours (black ink by the settings), with the rulers
    // but no crosshair, and the labels without their flags; nothing for an empty area or a band less than one
    // unit wide or high. The curves are not cut at the band's edges: the caller clips the surface to the
    // band.
    static void PrintGraph(CDC* dc, CTavikDoc& document, const CRect& area, const CRect& graph);

    static const MessageMap* ThisMessageMap();

    // Replace the context menu and the channel chooser, for tests.
    void SetContextMenuRunner(ContextMenuRunner runner) { m_runMenu = std::move(runner); }
    void SetChannelChooserRunner(ChannelChooserRunner runner) { m_runChooser = std::move(runner); }
    // How many times the lower layer has been drawn.
    int LayerDrawCount() const { return m_layerDrawCount; }

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    CTavikDoc* Document() const;
    CRect ClientRect() const { return {0, 0, width(), height()}; }

    // Painting steps 1 to 4; then 5 to 11, those in the plot (5 to 7) only when the plot is shown.
    void DrawLayer(CDC* dc, CTavikDoc& document);
    void DrawOverLayer(CDC* dc, CTavikDoc& document, bool plotShown);
    void DrawPlotOverLayer(CDC* dc, CTavikDoc& document, const CRect& plot);

    // The print commands: the print setup with the document's print options, printing and previewing the page
    // (those two with a session only).
    void OnFilePrintSetup();
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnUpdateNeedsSession(CCmdUI* cmdUI);

    void OnLButtonDown(CPoint point);
    void OnLButtonUp(CPoint point);
    void OnMouseMove(CPoint point, bool leftHeld, bool ctrl);
    void OnRButtonDown(CPoint point, QPoint screenPoint);
    void RunMenuCommand(UINT id);
    // The cursor of the mouse mode with the keys held.
    void ShowCursorOf(Qt::KeyboardModifiers modifiers);
    void MoveCrosshair(CPoint point);
    void HoverLabels(CPoint point);
    // The mode the document saved when the add-label command started, 1 without a document.
    int ModeBeforeAddLabel() const;

    void ZoomToPixels(CPoint press, CPoint release);
    void PanByPixels(CPoint previous, CPoint current);
    void DragActiveChannelKSeek(CPoint previous, CPoint current);
    void DragAllChannelsKSeek(CPoint previous, CPoint current);
    void DragLabel(int label, CPoint previous, CPoint current);
    void DragLabelValue(int label, int channel, CPoint previous, CPoint current);
    BOOL FindLabelAt(CPoint point);
    BOOL BeginLabelValueDrag(CPoint point);
    void SelectChannelAt(CPoint point);
    void OnAddLabel();

    CTavikView1Menu1 m_menu;
    ContextMenuRunner m_runMenu = RunContextMenu;
    ChannelChooserRunner m_runChooser = RunChannelChooser;

    // The lower layer, the inputs it was drawn with, and the picture of the last paint.
    QImage m_layer;
    std::optional<GraphLayerInputs> m_layerInputs;
    QImage m_picture;
    int m_layerDrawCount = 0;

    // Where the running drag started, and then its previous point; the point of its last event.
    CPoint m_press{};
    CPoint m_current{};
    BOOL m_zoomBand = FALSE;
    BOOL m_zoomOut = FALSE;
    BOOL m_pan = FALSE;
    BOOL m_measure = FALSE;
    // The modes to go back to when the context menu closes and when the cursor leaves a label's flag.
    int m_menuMode = 1;
    int m_hoverMode = 1;
    bool m_hasFocus = false;
    // Where the cursor was last marked on the rulers.
    int m_crosshairX = 0;
    int m_crosshairY = 0;
    // The right click in plot coordinates, and the label under it, for the label commands of the menu.
    CPoint m_menuPoint{};
    int m_deleteLabel = 0;
    int m_editLabel = 0;
    BOOL m_labelDragging = FALSE;
    int m_hoveredLabel = 0;
    // The value box of a label being dragged, framed while the drag lasts: the label and the channel.
    BOOL m_valueBoxDragging = FALSE;
    int m_valueBoxLabel = 0;
    int m_valueBoxChannel = 0;
};
