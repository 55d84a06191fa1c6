/*
 * Builds the surface an owner-drawn item paints on. FontOf converts the control's Qt font into a
 * CFont, and the constructor selects that font and sets both colours before DrawItem runs.
 */
#include "platform/ui/controls/OwnerDrawDC.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

CFont FontOf(const QFont& font) {
    CFont result;
    const QFontMetrics metrics(font);
    // The height is ascent plus descent, without leading, and any weight from Bold up maps to
    // FW_BOLD.
    result.CreateFont(metrics.ascent() + metrics.descent(), 0,
                      font.weight() >= QFont::Bold ? FW_BOLD : FW_NORMAL, font.family().toStdString());
    return result;
}

COwnerDrawDC::COwnerDrawDC(QPainter& painter, const QWidget& control, COLORREF textColor,
                           COLORREF backgroundColor)
    : CPainterDC(painter), m_font(FontOf(control.font())) {
    SelectObject(&m_font);
    SetTextColor(textColor);
    SetBkColor(backgroundColor);
}
