/*
 * Static link text: a left click opens m_url, and mouse tracking sets a hover flag that changes
 * the text colour. paintEvent draws the whole control itself and never calls the base paint.
 */
#include "controls/KorvHyperLink.h"

#include "platform/core/SystemColors.h"
#include "platform/ui/PainterDC.h"
#include "platform/ui/UrlOpener.h"

#include <QMouseEvent>
#include <QPainter>

const MessageMap* CKorvHyperLink::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnMessage<WM_MOUSEHOVER, &CKorvHyperLink::OnMouseHover>(),
        OnMessage<WM_MOUSELEAVE, &CKorvHyperLink::OnMouseLeave>(),
    };
    static constexpr MessageMap kMap{&CStatic::ThisMessageMap, kEntries};
    return &kMap;
}

void CKorvHyperLink::mousePressEvent(QMouseEvent* event) {
    // The URL opens before the base handler runs; an empty URL skips only the opening.
    if (event->button() == Qt::LeftButton && !m_url.empty())
        platform::OpenUrl(m_url);
    CStatic::mousePressEvent(event);
}

void CKorvHyperLink::mouseMoveEvent(QMouseEvent* event) {
    if (!m_tracking)
        m_tracking = TrackMouseEvent();
    CStatic::mouseMoveEvent(event);
}

LRESULT CKorvHyperLink::OnMouseHover(WPARAM, LPARAM) {
    m_hover = TRUE;
    Invalidate();
    return 0;
}

LRESULT CKorvHyperLink::OnMouseLeave(WPARAM, LPARAM) {
    m_hover = FALSE;
    m_tracking = FALSE;
    Invalidate();
    return 0;
}

void CKorvHyperLink::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    CPainterDC dc(painter);
    const CRect client{0, 0, width(), height()};
    // The background is filled before the empty-text check, so a link with no text still paints as
    // a face-coloured rectangle.
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    const std::string text = GetWindowText();
    if (text.empty())
        return;
    CFont font;
    // A 14-pixel Arial font is created on each paint.
    font.CreateFont(14, 0, FW_NORMAL, "Arial");
    CFont* oldFont = dc.SelectObject(&font);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    // Disabled wins over hover: a disabled link under the mouse keeps the gray text colour.
    const int colorIndex = !isEnabled() ? COLOR_GRAYTEXT : m_hover ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
    const COLORREF oldColor = dc.SetTextColor(GetSysColor(colorIndex));
    dc.DrawText(text, client, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // Putting the old font back means the local font is no longer selected when it is destroyed at
    // the end of this method.
    dc.SelectObject(oldFont);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
}
