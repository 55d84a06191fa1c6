#include "shell/MainFrame.h"

#include "platform/core/MainWindow.h"
#include "session/ProgramGlobals.h"
#include "session/SettingsFile.h"
#include "session/TavikDoc.h"
#include "shell/MainMenu.h"
#include "shell/TavikView1.h"
#include "shell/TavikView2.h"

#include <QCloseEvent>
#include <QSplitter>

namespace {

// What the lower pane gets when the saved upper pane is taller than the window.
constexpr int kLowerPaneFallbackHeight = 130;
// The share of the window the graph gets when the settings hold no height for it.
constexpr double kDefaultGraphShare = 0.75;
// Neither pane can be dragged shut.
constexpr int kLeastPaneHeight = 30;
// The window's size when the settings hold none that can be shown.
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 720;

} // namespace

CMainFrame::CMainFrame(CTavikDoc* document) : CWnd(this) {
    setWindowTitle(kProgramTitle);
    BuildMainMenu(*menuBar(), *this);
    const int height = ReadMainWndHeight();
    CreateClient(document, height > 0 ? height : kDefaultHeight);
    RestorePlacement();
    SetMainWindow(this);
}

CMainFrame::~CMainFrame() {
    if (AfxGetMainWnd() == this)
        SetMainWindow(nullptr);
}

void CMainFrame::CreateClient(CTavikDoc* document, int clientHeight) {
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setChildrenCollapsible(false);
    m_view1 = new CTavikView1(document, m_splitter);
    m_view2 = new CTavikView2(document, m_splitter);
    m_view1->setMinimumHeight(kLeastPaneHeight);
    m_view2->setMinimumHeight(kLeastPaneHeight);
    const int saved = ReadRow0Height();
    const int upper = saved > 0 ? saved : static_cast<int>(clientHeight * kDefaultGraphShare);
    const int lower = clientHeight - upper;
    m_splitter->setSizes({upper, lower < 0 ? kLowerPaneFallbackHeight : lower});
    setCentralWidget(m_splitter);
}

// Both ways the rectangle is the window's client area without its frame, so the window keeps its size from
// start to start; a minimised or maximised window keeps the rectangle it had when last restored.
void CMainFrame::RestorePlacement() {
    int width = ReadMainWndWidth();
    int height = ReadMainWndHeight();
    if (width <= 0 || height <= 0) {
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    setGeometry(ReadMainWndLeft(), ReadMainWndTop(), width, height);
}

void CMainFrame::SavePlacement() {
    const QRect placement = normalGeometry().isValid() ? normalGeometry() : geometry();
    WriteMainWndLeft(placement.left());
    WriteMainWndTop(placement.top());
    WriteMainWndWidth(placement.width());
    WriteMainWndHeight(placement.height());
    WriteRow0Height(m_splitter->sizes().value(0));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    SavePlacement();
    event->accept();
}

CMessageTarget* CMainFrame::ActiveView() const {
    if (m_view2 && m_view2->hasFocus())
        return m_view2;
    return m_view1;
}

BOOL CMainFrame::OnCmdMsg(UINT id, int code, CCmdUI* cmdUI) {
    if (RouteCommand({ActiveView(), GetCurrentDoc()}, id, code, cmdUI))
        return TRUE;
    return CWnd::OnCmdMsg(id, code, cmdUI);
}

void CMainFrame::RunCommandIfEnabled(UINT id) {
    if (IsCommandEnabled(*this, id))
        OnCmdMsg(id, CN_COMMAND, nullptr);
}
