/*
 * Builds and runs the colour popup: a fixed table of forty named colours laid out as a grid of
 * 18-pixel cells, placed on the screen by PlaceColorPopup, painted in the system button colours,
 * and driven by mouse moves, left-button releases and the keyboard. Highlight and Choose are the
 * only paths that change what the window hears, and both reach it through Tell. closeEvent and
 * m_finished together make a cancel follow only when no colour was chosen first, whether the popup
 * closed by Escape, by Qt or after Choose.
 */
#include "platform/ui/controls/ColorPopup.h"

#include "platform/core/SystemColors.h"
#include "platform/ui/Wnd.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <array>

namespace {

// Cell side, gap and outer margin in pixels; CellRect and the constructor's size both derive from
// them, so the popup is 2 * 4 + 8 * 18 + 7 * 2 = 166 pixels wide and 2 * 4 + 5 * 18 + 4 * 2 = 106
// high.
constexpr int kCell = 18;
constexpr int kGap = 2;
constexpr int kMargin = 4;

// By columns of one hue, light to dark down each column.
constexpr std::array<NamedColor, CColorPopup::kColumns * CColorPopup::kRows> kColors{{
    {RGB(255, 255, 255), "Белый"},
    {RGB(255, 192, 192), "Розовый"},
    {RGB(255, 224, 192), "Персиковый"},
    {RGB(255, 255, 192), "Кремовый"},
    {RGB(192, 255, 192), "Бледно-зелёный"},
    {RGB(192, 255, 255), "Бледно-бирюзовый"},
    {RGB(192, 192, 255), "Бледно-синий"},
    {RGB(255, 192, 255), "Сиреневый"},

    {RGB(192, 192, 192), "Светло-серый"},
    {RGB(255, 128, 128), "Светло-красный"},
    {RGB(255, 192, 128), "Светло-оранжевый"},
    {RGB(255, 255, 128), "Светло-жёлтый"},
    {RGB(128, 255, 128), "Салатовый"},
    {RGB(128, 255, 255), "Светло-бирюзовый"},
    {RGB(128, 128, 255), "Васильковый"},
    {RGB(255, 128, 255), "Светло-пурпурный"},

    {RGB(128, 128, 128), "Серый"},
    {RGB(255, 0, 0), "Красный"},
    {RGB(255, 128, 0), "Оранжевый"},
    {RGB(255, 255, 0), "Жёлтый"},
    {RGB(0, 255, 0), "Зелёный"},
    {RGB(0, 255, 255), "Бирюзовый"},
    {RGB(0, 0, 255), "Синий"},
    {RGB(255, 0, 255), "Пурпурный"},

    {RGB(64, 64, 64), "Тёмно-серый"},
    {RGB(192, 0, 0), "Тёмно-красный"},
    {RGB(192, 96, 0), "Тёмно-оранжевый"},
    {RGB(192, 192, 0), "Оливковый"},
    {RGB(0, 192, 0), "Тёмно-зелёный"},
    {RGB(0, 192, 192), "Тёмно-бирюзовый"},
    {RGB(0, 0, 192), "Тёмно-синий"},
    {RGB(192, 0, 192), "Фиолетовый"},

    {RGB(0, 0, 0), "Чёрный"},
    {RGB(128, 0, 0), "Бордовый"},
    {RGB(128, 64, 0), "Коричневый"},
    {RGB(128, 128, 0), "Тёмно-оливковый"},
    {RGB(0, 128, 0), "Хвойный"},
    {RGB(0, 128, 128), "Сине-зелёный"},
    {RGB(0, 0, 128), "Ночной синий"},
    {RGB(128, 0, 128), "Тёмно-фиолетовый"},
}};

// Builds a Qt colour from a COLORREF's red, green and blue bytes, for both the system colours and
// the swatches.
QColor ToQColor(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

} // namespace

// The span is the same table the popup paints, so its element i is cell i.
std::span<const NamedColor> ColorPopupColors() {
    return kColors;
}

// Prefers the line under the anchor and flips above it when the popup would pass the screen's
// bottom; both coordinates are then clamped, the left and top edges winning when the popup is
// larger than the screen. Example: anchor top 700, bottom 720, height 106, screen bottom 768: 720
// + 106 > 768, so y = 700 - 106 = 594.
CPoint PlaceColorPopup(const CRect& anchor, CSize size, const CRect& screen) {
    int y = anchor.bottom;
    if (y + size.cy > screen.bottom)
        y = anchor.top - size.cy;
    const int x = std::max(screen.left, std::min(anchor.left, screen.right - size.cx));
    return {x, std::max(screen.top, std::min(y, screen.bottom - size.cy))};
}

CColorPopup::CColorPopup(const CRect& anchor, COLORREF initial, CWnd& window)
    : QWidget(window.Widget(), Qt::Popup), m_initial(initial) {
    // Qt deletes the popup once it closes; mouse tracking lets mouseMoveEvent highlight without a
    // button held.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Matches the initial colour by exact COLORREF; with no match nothing starts highlighted and
    // the first arrow key goes to cell 0.
    const auto initialCell = std::ranges::find(kColors, initial, &NamedColor::color);
    if (initialCell != kColors.end())
        m_highlighted = static_cast<int>(initialCell - kColors.begin());

    const CSize size{2 * kMargin + kColumns * kCell + (kColumns - 1) * kGap,
                     2 * kMargin + kRows * kCell + (kRows - 1) * kGap};
    // The screen under the anchor's lower-left corner is used, else the primary one; with no
    // screen at all the bounds are the popup's own size, which puts it at 0,0.
    const QScreen* screen = QGuiApplication::screenAt(QPoint(anchor.left, anchor.bottom));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, size.cx, size.cy);
    // QRect's right() and bottom() are inclusive, so the bounds are built from width and height to
    // get exclusive edges.
    const CPoint at =
        PlaceColorPopup(anchor, size,
                        {available.left(), available.top(), available.left() + available.width(),
                         available.top() + available.height()});
    setGeometry(at.x, at.y, size.cx, size.cy);
    show();
    // keyPressEvent only sees the arrows, Enter and Escape while the popup holds the keyboard
    // focus.
    setFocus(Qt::PopupFocusReason);
}

// Indexes run row by row: index 11 is column 3, row 1, at x = 4 + 3 * 20 = 64, y = 4 + 20 = 24.
QRect CColorPopup::CellRect(int index) const {
    const int column = index % kColumns;
    const int row = index / kColumns;
    return QRect(kMargin + column * (kCell + kGap), kMargin + row * (kCell + kGap), kCell, kCell);
}

// Points in the margin or in a gap between cells give -1.
int CColorPopup::CellAt(QPoint point) const {
    for (int index = 0; index < kColumns * kRows; ++index)
        if (CellRect(index).contains(point))
            return index;
    return -1;
}

bool CColorPopup::event(QEvent* event) {
    // Tool tips are per cell: off the cells any shown tip is hidden; on a cell the tip is tied to
    // its rectangle, so Qt hides it once the mouse leaves that cell. True is returned in both
    // cases.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int cell = CellAt(help->pos());
        if (cell < 0) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), QString::fromUtf8(kColors[cell].name), this,
                               CellRect(cell));
        }
        return true;
    }
    return QWidget::event(event);
}

void CColorPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Each swatch sits 2 pixels inside its cell, so the highlight shows as a ring around it.
    painter.fillRect(rect(), ToQColor(GetSysColor(COLOR_BTNFACE)));
    painter.setPen(ToQColor(GetSysColor(COLOR_BTNSHADOW)));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    for (int index = 0; index < kColumns * kRows; ++index) {
        const QRect cell = CellRect(index);
        if (index == m_highlighted)
            painter.fillRect(cell, ToQColor(GetSysColor(COLOR_HIGHLIGHT)));
        const QRect swatch = cell.adjusted(2, 2, -2, -2);
        painter.fillRect(swatch, ToQColor(kColors[index].color));
        painter.setPen(ToQColor(GetSysColor(COLOR_BTNSHADOW)));
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
}

void CColorPopup::mouseMoveEvent(QMouseEvent* event) {
    // Moving over a gap or the margin keeps the last highlight.
    if (const int cell = CellAt(event->position().toPoint()); cell >= 0)
        Highlight(cell);
}

void CColorPopup::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release over a cell chooses; a release elsewhere leaves the popup open.
    if (event->button() != Qt::LeftButton)
        return;
    if (const int cell = CellAt(event->position().toPoint()); cell >= 0)
        Choose(cell);
}

void CColorPopup::keyPressEvent(QKeyEvent* event) {
    // With nothing highlighted every arrow goes to cell 0; otherwise arrows move one cell and stop
    // at the edges without wrapping. Example: from cell 15 (row 1, column 7) Right stays on 15 and
    // Down goes to 23.
    const int current = std::max(m_highlighted, 0);
    const int column = current % kColumns;
    const int row = current / kColumns;
    switch (event->key()) {
    case Qt::Key_Left:
        Highlight(m_highlighted < 0 ? 0 : row * kColumns + std::max(column - 1, 0));
        break;
    case Qt::Key_Right:
        Highlight(m_highlighted < 0 ? 0 : row * kColumns + std::min(column + 1, kColumns - 1));
        break;
    case Qt::Key_Up:
        Highlight(m_highlighted < 0 ? 0 : std::max(row - 1, 0) * kColumns + column);
        break;
    case Qt::Key_Down:
        Highlight(m_highlighted < 0 ? 0 : std::min(row + 1, kRows - 1) * kColumns + column);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_highlighted >= 0)
            Choose(m_highlighted);
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// However the popup closes, its window hears of it once: a close before a choice is a cancel.
void CColorPopup::closeEvent(QCloseEvent* event) {
    if (!m_finished) {
        m_finished = true;
        Tell(WM_COLOR_POPUP_CANCELLED, m_initial);
    }
    QWidget::closeEvent(event);
}

void CColorPopup::Highlight(int index) {
    // Highlighting the highlighted cell again sends nothing, so the window hears only real
    // changes.
    if (index == m_highlighted)
        return;
    m_highlighted = index;
    update();
    Tell(WM_COLOR_POPUP_HIGHLIGHT, kColors[index].color);
}

void CColorPopup::Choose(int index) {
    // Set before the message so a close that follows, including one the window makes while
    // handling it, sends no cancel. The QPointer tells whether the popup was destroyed during that
    // handling, in which case close must not be called.
    m_finished = true;
    const QPointer<CColorPopup> alive(this);
    Tell(WM_COLOR_POPUP_CHOSEN, kColors[index].color);
    if (alive)
        close();
}

void CColorPopup::Tell(UINT message, COLORREF color) {
    // With no CWnd behind the parent widget the message is dropped.
    if (CWnd* window = CWnd::FromWidget(parentWidget()))
        window->SendMessage(message, static_cast<WPARAM>(color), 0);
}
