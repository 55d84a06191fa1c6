#include "platform/ui/controls/Static.h"

#include <QMouseEvent>

CStatic::CStatic() : CWnd(this, /*attached=*/false) {
    setMouseTracking(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

BOOL CStatic::Create(std::string_view text, DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    return parent && parent->HasWindow() &&
           CreateControl(*parent->Widget(), static_cast<int>(id), style, rect, &text);
}

void CStatic::SetStyle(DWORD style) {
    CWnd::SetStyle(style);
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        break;
    case SS_RIGHT:
        setAlignment(Qt::AlignRight | Qt::AlignTop);
        break;
    case SS_ETCHEDHORZ:
        setFrameStyle(QFrame::HLine | QFrame::Sunken);
        break;
    case SS_ETCHEDFRAME:
        setFrameStyle(QFrame::Box | QFrame::Sunken);
        break;
    case SS_BLACKFRAME:
        setFrameStyle(QFrame::Box | QFrame::Plain);
        break;
    default:
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        break;
    }
    if (style & SS_CENTERIMAGE)
        setAlignment((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    setWordWrap((style & SS_TYPEMASK) <= SS_RIGHT && !(style & SS_CENTERIMAGE));
    setAttribute(Qt::WA_TransparentForMouseEvents, (style & SS_NOTIFY) == 0);
    setEnabled((style & WS_DISABLED) == 0);
    if (parentWidget())
        setVisible((style & WS_VISIBLE) != 0);
}

void CStatic::SetWindowText(std::string_view text) {
    setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string CStatic::GetWindowText() const {
    return text().toStdString();
}

bool CStatic::event(QEvent* event) {
    if (PreTranslateMessage(event))
        return true;
    return QLabel::event(event);
}

void CStatic::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && (GetStyle() & SS_NOTIFY))
        NotifyParent(STN_CLICKED);
}

void CStatic::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    DeliverMouseLeave();
}
