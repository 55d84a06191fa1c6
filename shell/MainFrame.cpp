#include "shell/MainFrame.h"

#include "platform/core/MainWindow.h"
#include "platform/ui/DesktopFrames.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/SettingsFile.h"
#include "shell/MainMenu.h"
#include "shell/ReBarLayout.h"
#include "shell/TavikAChannelValueDialog.h"
#include "shell/TavikActiveChannelSettingDialog.h"
#include "shell/TavikBChannelValueDialog.h"
#include "shell/TavikSplitterWnd.h"
#include "shell/TavikStatusBar.h"
#include "shell/TavikToolBar1.h"
#include "shell/TavikToolBar2.h"
#include "shell/TavikToolBar3.h"
#include "shell/TavikView1.h"
#include "shell/TavikView2.h"
#include "shell/ToolWindowPlacer.h"
#include "shell/WindowPlacement.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QStyle>

namespace {

// Neither pane can be dragged shut.
constexpr int kLeastPaneHeight = 30;
// The gap between two tool bars of the top row.
constexpr int kBandSpacing = 6;
// The window's size when the settings hold none that can be shown.
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 720;

} // namespace

CMainFrame::CMainFrame(CTavikDoc* document) : CWnd(this) {
    setWindowTitle(kProgramTitle);
    BuildMainMenu(*menuBar(), *this);
    CreateClient(document);
    CreateToolWindows();
    RestorePlacement();
    PlaceToolWindows();
    SetMainWindow(this);
}

CMainFrame::~CMainFrame() {
    if (AfxGetMainWnd() == this)
        SetMainWindow(nullptr);
}

// The client area is a column: the tool bars' row, the splitter, and the status bar once it is built.
void CMainFrame::CreateClient(CTavikDoc* document) {
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_rebar = new QWidget(client);
    new ReBarLayout(m_rebar, kBandSpacing);
    column->addWidget(m_rebar);
    m_splitter = new CTavikSplitterWnd(client);
    column->addWidget(m_splitter, 1);
    m_view1 = new CTavikView1(document, m_splitter);
    m_view2 = new CTavikView2(document, m_splitter);
    m_view1->setMinimumHeight(kLeastPaneHeight);
    m_view2->setMinimumHeight(kLeastPaneHeight);
    m_splitter->SetRow0Height(ReadRow0Height());
    setCentralWidget(client);
}

// The position is the frame's top-left corner, where the title bar begins; the size is the window's inside,
// which is all the toolkit can set before the desktop has put its frame around the window. Both come back
// exactly from start to start; a minimised or maximised window keeps the rectangle it had when last restored.
// Until the frame is there, it is counted as a title bar of the style's height.
void CMainFrame::RestorePlacement() {
    QSize size(ReadMainWndWidth(), ReadMainWndHeight());
    if (size.width() <= 0 || size.height() <= 0)
        size = QSize(kDefaultWidth, kDefaultHeight);
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QRect saved(QPoint(ReadMainWndLeft(), ReadMainWndTop()), size + QSize(0, titleBar));
    const QRect placed = FitOnScreen(saved, titleBar, AvailableScreenAreas());
    move(placed.topLeft());
    resize(placed.size() - QSize(0, titleBar));
}

// Before the window is shown its frame is not known, and the window manager may make it wider than the
// window on either side: it is placed and fitted to its screen again with the real frame the first time the
// window has one, when it is shown or when the window manager has put the frame around it. Later moves are
// the user's own.
void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    KeepTitleBarOnScreenOnceFramed();
}

// The tool windows float over the frame: they are shown once the frame's own window is, the first time, so
// that the desktop stacks them above it.
void CMainFrame::setVisible(bool visible) {
    QMainWindow::setVisible(visible);
    if (visible && !m_toolWindowsShown) {
        m_toolWindowsShown = true;
        ShowToolWindowsFromSettings();
    }
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    KeepTitleBarOnScreenOnceFramed();
}

// The frame is counted as the window manager tells it, rounded out at a scale that is not whole, so that the
// window's edges lie on the screen however the toolkit rounds its place and size.
void CMainFrame::KeepTitleBarOnScreenOnceFramed() {
    if (m_placedInFrame || !isVisible() || frameGeometry() == geometry())
        return;
    m_placedInFrame = true;
    const QMargins frame = EnclosingFrameReadNow(*this);
    const QRect outer = geometry().marginsAdded(frame);
    const QRect placed = FitOnScreen(outer, frame.top(), AvailableScreenAreas());
    if (placed != outer)
        setGeometry(placed.marginsRemoved(frame));
}

void CMainFrame::SavePlacement() {
    const QRect inside = normalGeometry().isValid() ? normalGeometry() : geometry();
    const QPoint frameCorner = inside.topLeft() - (geometry().topLeft() - pos());
    WriteMainWndLeft(frameCorner.x());
    WriteMainWndTop(frameCorner.y());
    WriteMainWndWidth(inside.width());
    WriteMainWndHeight(inside.height());
    WriteRow0Height(m_splitter->Row0Height());
    SaveToolWindowPlacement();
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
