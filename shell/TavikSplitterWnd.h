#pragma once

// The main window's splitter: the main graph over the overview strip. The graph pane's height kept in the
// settings file is the pane's own, so it is given to the panes only once the splitter has the height it has
// in the shown window: before that the window's menu bar has no height yet, and any split made then would be
// scaled down by the toolkit at the first layout, losing the menu bar's height at every start.

#include <QSplitter>

class CTavikSplitterWnd : public QSplitter {
public:
    explicit CTavikSplitterWnd(QWidget* parent);

    // The graph pane's height to give it when the splitter is first shown; 0 or less gives the graph a
    // share of the splitter instead.
    void SetRow0Height(int height) { m_row0Height = height; }
    // The graph pane's current height.
    int Row0Height() const { return sizes().value(0); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The two panes' heights in a splitter of the given height.
    QList<int> PaneHeights(int splitterHeight) const;

    int m_row0Height = 0;
    bool m_panesSized = false;
};
