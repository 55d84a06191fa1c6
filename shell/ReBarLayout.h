#pragma once

// The main window's row of tool bars: the bars in their order from left to right, each at its own width, and
// a bar that no longer fits the window's width starts a new row below, so that no bar is cut while the window
// is at least as wide as the widest bar.

#include <QLayout>
#include <QList>

class ReBarLayout : public QLayout {
public:
    explicit ReBarLayout(QWidget* parent, int spacing);
    ~ReBarLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return Arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the bars in rect when place holds; answers the height of the rows.
    int Arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
};
