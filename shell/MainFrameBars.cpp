// The main frame's bars: the three tool bars side by side in the top row, the status bar at the foot, and
// what the frame passes to the status bar. Each bar fills itself only once its posted init has run. No bar is
// ever narrower than its template at the program's font, so the window's least size holds the whole status
// bar and every tool bar, the ones that do not fit beside another on a row below it.

#include "shell/MainFrame.h"

#include "shell/TavikStatusBar.h"
#include "shell/TavikToolBar1.h"
#include "shell/TavikToolBar2.h"
#include "shell/TavikToolBar3.h"

#include <QLayout>

#include <cstdint>

BOOL CMainFrame::CreateBars() {
    QLayout& bands = *m_rebar->layout();
    m_toolBar1 = std::make_unique<CTavikToolBar1>();
    m_toolBar2 = std::make_unique<CTavikToolBar2>();
    m_toolBar3 = std::make_unique<CTavikToolBar3>();
    for (CTavikDialogBar* bar :
         std::initializer_list<CTavikDialogBar*>{m_toolBar1.get(), m_toolBar2.get(), m_toolBar3.get()}) {
        if (!bar->Create(this))
            return FALSE;
        bands.addWidget(bar);
    }
    m_statusBar = std::make_unique<CTavikStatusBar>();
    if (!m_statusBar->Create(this))
        return FALSE;
    centralWidget()->layout()->addWidget(m_statusBar.get());
    return TRUE;
}

bool CMainFrame::ToolBarsExist() const {
    for (const CWnd* bar :
         std::initializer_list<const CWnd*>{m_toolBar1.get(), m_toolBar2.get(), m_toolBar3.get()})
        if (!bar || !bar->HasWindow())
            return false;
    return true;
}

CTavikStatusBar* CMainFrame::LiveStatusBar() const {
    return m_statusBar && m_statusBar->HasWindow() ? m_statusBar.get() : nullptr;
}

LRESULT CMainFrame::OnStatusBarText(WPARAM, LPARAM lParam) {
    CTavikStatusBar* statusBar = LiveStatusBar();
    if (const auto* text = reinterpret_cast<const char*>(lParam); statusBar && text)
        statusBar->SetStatusText(text);
    return 0;
}

LRESULT CMainFrame::OnStatusBarProgressRange(WPARAM wParam, LPARAM) {
    if (CTavikStatusBar* statusBar = LiveStatusBar())
        statusBar->SetProgressRange(static_cast<int>(wParam));
    return 0;
}

LRESULT CMainFrame::OnStatusBarProgressPos(WPARAM wParam, LPARAM) {
    if (CTavikStatusBar* statusBar = LiveStatusBar())
        statusBar->SetProgressPos(static_cast<int>(wParam));
    return 0;
}

// lParam is the interval in microseconds, 64-bit.
LRESULT CMainFrame::OnStatusBarShowMeasure(WPARAM, LPARAM lParam) {
    if (CTavikStatusBar* statusBar = LiveStatusBar())
        statusBar->ShowMeasure(static_cast<std::int64_t>(lParam));
    return 0;
}

LRESULT CMainFrame::OnStatusBarClearMeasure(WPARAM, LPARAM) {
    if (CTavikStatusBar* statusBar = LiveStatusBar())
        statusBar->ClearMeasure();
    return 0;
}
