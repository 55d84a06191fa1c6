#pragma once

// The surface an owner-drawn control's DrawItem draws one item on: the painter's surface with the control's
// font selected and the text and background colours of its kind (a button's or a list's) set, as the
// desktop hands them to an owner-drawn item.

#include "platform/core/DeviceContext.h"
#include "platform/ui/PainterDC.h"

class QFont;
class QWidget;

// The CFont that draws like the Qt font: its pixel cell height, weight and family.
CFont FontOf(const QFont& font);

class COwnerDrawDC : public CPainterDC {
public:
    COwnerDrawDC(QPainter& painter, const QWidget& control, COLORREF textColor, COLORREF backgroundColor);

private:
    CFont m_font;
};
