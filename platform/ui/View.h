#pragma once

// A view: a window that shows its document. It is registered with the document while it exists, so the
// shell finds it through the document, and it paints through OnDraw with the drawing surface of the widget.

#include "platform/core/Document.h"
#include "platform/ui/Wnd.h"

#include <QWidget>

class CDC;

class CView : public QWidget, public CWnd {
public:
    CView(CDocument* document, QWidget* parent);
    ~CView() override;

    CDocument* GetDocument() const { return m_document; }

protected:
    // Draws the whole view onto the surface.
    virtual void OnDraw(CDC* dc) = 0;
    // Paints through OnDraw; a view that buffers its picture paints otherwise.
    void paintEvent(QPaintEvent* event) override;

private:
    CDocument* m_document;
};
