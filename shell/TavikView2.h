#pragma once

// The overview strip, the lower pane of the main window: the active channel over the whole session, with the
// visible range marked as an inverted band. A press or a drag with the left button centres the visible range
// where the mouse is, and the wheel scrolls it. Every paint draws into an off-screen image that is copied at
// once.

#include "platform/ui/BufferedPaint.h"
#include "platform/ui/View.h"

class CCmdUI;
class CTavikDoc;
class QPainter;
class QRect;

class CTavikView2 : public CView {
public:
    CTavikView2(CTavikDoc* document, QWidget* parent);

    // Draws the strip of the client rectangle onto dc: nothing without a document.
    void OnDraw(CDC* dc) override;
    // Puts the visible range, keeping its width, centred on column x inside the session.
    void CenterViewAt(int x);
    // The printed page is the main graph's: drawn by the document's main graph view, nothing without one.
    void PrintPage(QPainter* painter, const QRect& page);

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CTavikDoc* Document() const;

    // The print commands, as the main graph's.
    void OnFilePrintSetup();
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnUpdateNeedsSession(CCmdUI* cmdUI);

    BufferedPaint m_buffer;
    bool m_hasFocus = false;
    // Set by a left press in the strip itself, so a drag begun elsewhere never moves the range.
    bool m_dragging = false;
};
