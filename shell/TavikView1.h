#pragma once

// The main graph: the open session's visible range as curves over a grid, with the labels, the time ruler
// above, the active channel's value ruler at the left and a focus frame. Every paint draws the whole picture
// into an off-screen image and copies it at once, so repainting on every mouse move does not flicker.

#include "platform/ui/BufferedPaint.h"
#include "platform/ui/View.h"

class CTavikDoc;

class CTavikView1 : public CView {
public:
    CTavikView1(CTavikDoc* document, QWidget* parent);

    // Draws the graph of the client rectangle onto dc: nothing without a document.
    void OnDraw(CDC* dc) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CTavikDoc* Document() const;

    BufferedPaint m_buffer;
    // Where the cursor was last marked on the rulers.
    int m_crosshairX = 0;
    int m_crosshairY = 0;
    bool m_hasFocus = false;
    // The value box of a label being dragged, framed while the drag lasts: the label and the channel.
    BOOL m_valueBoxDragging = FALSE;
    int m_valueBoxLabel = 0;
    int m_valueBoxChannel = 0;
};
