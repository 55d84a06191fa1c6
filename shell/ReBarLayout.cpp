#include "shell/ReBarLayout.h"

#include <algorithm>

ReBarLayout::ReBarLayout(QWidget* parent, int spacing) : QLayout(parent), m_spacing(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

ReBarLayout::~ReBarLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void ReBarLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* ReBarLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

// All bars in one row.
QSize ReBarLayout::sizeHint() const {
    QSize size;
    for (const QLayoutItem* item : m_items) {
        const QSize bar = item->sizeHint();
        size.setWidth(size.width() + (size.width() > 0 ? m_spacing : 0) + bar.width());
        size.setHeight(std::max(size.height(), bar.height()));
    }
    return size;
}

// One bar a row, each as narrow as it may be.
QSize ReBarLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items) {
        size.setWidth(std::max(size.width(), item->minimumSize().width()));
        size.setHeight(size.height() + item->sizeHint().height());
    }
    return size;
}

void ReBarLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int ReBarLayout::Arrange(const QRect& rect, bool place) const {
    int x = rect.x();
    int y = rect.y();
    int rowHeight = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize bar = item->sizeHint();
        // A bar that does not fit after another starts a row of its own; one too wide for any row is cut.
        if (x > rect.x() && x + bar.width() > rect.x() + rect.width()) {
            x = rect.x();
            y += rowHeight;
            rowHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), QSize(std::min(bar.width(), rect.width()), bar.height())));
        x += bar.width() + m_spacing;
        rowHeight = std::max(rowHeight, bar.height());
    }
    return y + rowHeight - rect.y();
}
