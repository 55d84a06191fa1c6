/*
 * Maps a static control onto a Qt label. SetStyle turns the SS_ type into an alignment or a frame,
 * and decides word wrap and whether the label takes the mouse. SetWindowText shows the text or,
 * for SS_ICON, parses it as a decimal resource id and passes the loaded icon to SetIcon. For icon
 * statics GetWindowText answers the stored id text, since the label then holds a pixmap rather
 * than text.
 */
#include "platform/ui/controls/Static.h"

#include "platform/core/IconResources.h"

#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

#include <charconv>

CStatic::CStatic() : CWnd(this, /*attached=*/false) {
    setMouseTracking(true);
    // The label stays transparent to the mouse until SetStyle sees SS_NOTIFY.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

BOOL CStatic::Create(std::string_view text, DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    return parent && parent->HasWindow() &&
           CreateControl(*parent->Widget(), static_cast<int>(id), style, rect, &text);
}

void CStatic::SetStyle(DWORD style) {
    CWnd::SetStyle(style);
    // The type is a value under SS_TYPEMASK, not a set of bits, so exactly one case applies.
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
    // Only the types that compare at most SS_RIGHT under the mask wrap, and only without
    // SS_CENTERIMAGE.
    setWordWrap((style & SS_TYPEMASK) <= SS_RIGHT && !(style & SS_CENTERIMAGE));
    setAttribute(Qt::WA_TransparentForMouseEvents, (style & SS_NOTIFY) == 0);
    setEnabled((style & WS_DISABLED) == 0);
    if (parentWidget())
        setVisible((style & WS_VISIBLE) != 0);
}

void CStatic::SetWindowText(std::string_view text) {
    if (IsIcon()) {
        m_iconName = text;
        UINT id = 0;
        // The whole text must parse as a decimal number. "128" loads icon 128, while "128x" or an
        // empty text shows no icon. m_iconName keeps the text either way.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
        SetIcon(error == std::errc() && end == text.data() + text.size() ? LoadIconResource(id) : nullptr);
        return;
    }
    setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string CStatic::GetWindowText() const {
    return IsIcon() ? m_iconName : text().toStdString();
}

HICON CStatic::SetIcon(HICON icon) {
    const HICON before = m_icon;
    // An invalid icon is treated as null and clears the pixmap.
    m_icon = icon && icon->IsValid() ? icon : nullptr;
    if (!m_icon) {
        setPixmap({});
        return before;
    }
    const QImage image(reinterpret_cast<const uchar*>(m_icon->pixels.data()), m_icon->width, m_icon->height,
                       QImage::Format_ARGB32);
    setPixmap(QPixmap::fromImage(image.copy()));
    return before;
}

bool CStatic::event(QEvent* event) {
    if (PreTranslateMessage(event))
        return true;
    return QLabel::event(event);
}

void CStatic::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    // Clicks reach this point only with SS_NOTIFY, and only the left button is reported.
    if (event->button() == Qt::LeftButton && (GetStyle() & SS_NOTIFY))
        NotifyParent(STN_CLICKED);
}

void CStatic::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    DeliverMouseLeave();
}
