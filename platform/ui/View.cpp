/*
 * Keeps each view registered with its document from construction to destruction, and paints by
 * handing OnDraw a CPainterDC over a QPainter on the widget.
 */
#include "platform/ui/View.h"

#include "platform/ui/PainterDC.h"

#include <QPainter>

CView::CView(CDocument* document, QWidget* parent) : QWidget(parent), CWnd(this), m_document(document) {
    if (m_document)
        m_document->AddView(this);
}

CView::~CView() {
    if (m_document)
        m_document->RemoveView(this);
}

void CView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    CPainterDC dc(painter);
    OnDraw(&dc);
}
