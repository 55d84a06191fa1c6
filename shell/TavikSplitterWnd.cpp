#include "shell/TavikSplitterWnd.h"

#include <algorithm>

namespace {

// What the lower pane gets when the saved graph pane is taller than the window.
constexpr int kLowerPaneFallbackHeight = 130;
// The share of the splitter the graph gets when the settings hold no height for it.
constexpr double kDefaultGraphShare = 0.75;

} // namespace

CTavikSplitterWnd::CTavikSplitterWnd(QWidget* parent) : QSplitter(Qt::Vertical, parent) {
    setChildrenCollapsible(false);
}

// The child widgets get their real sizes before the show event, so this is the first moment the splitter's
// height is the one the user sees; later resizes of the window share the change between the panes.
void CTavikSplitterWnd::showEvent(QShowEvent* event) {
    QSplitter::showEvent(event);
    if (m_panesSized)
        return;
    m_panesSized = true;
    setSizes(PaneHeights(height()));
}

QList<int> CTavikSplitterWnd::PaneHeights(int splitterHeight) const {
    const int panes = std::max(splitterHeight - handleWidth(), 0);
    if (m_row0Height <= 0) {
        const int upper = static_cast<int>(panes * kDefaultGraphShare);
        return {upper, panes - upper};
    }
    if (m_row0Height <= panes)
        return {m_row0Height, panes - m_row0Height};
    return {std::max(panes - kLowerPaneFallbackHeight, 0), kLowerPaneFallbackHeight};
}
