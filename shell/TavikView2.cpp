#include "shell/TavikView2.h"

#include "platform/core/DeviceContext.h"
#include "session/ProgramGlobals.h"
#include "session/TavikDoc.h"

CTavikView2::CTavikView2(CTavikDoc* document, QWidget* parent) : CView(document, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTavikView2::OnDraw(CDC* dc) {
    dc->FillSolidRect({0, 0, width(), height()}, g_crViewColor);
}
