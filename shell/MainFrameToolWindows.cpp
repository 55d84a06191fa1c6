// The main frame's three tool windows: made hidden with the frame, placed where they were closed (or, the
// first time, one under another down the right edge of the screen, clear of the main window's bars) and shown
// again with it when they were shown then, toggled by the "Вид" commands, and their placement written when
// the frame closes. Each is kept as the frame keeps itself: the frame's corner and the window's inside, so a
// restart never grows a window, whatever frame the desktop puts around it.

#include "shell/MainFrame.h"

#include "platform/core/MessageTarget.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/MenuCommands.h"
#include "session/settings/SettingsFile.h"
#include "shell/TavikAChannelValueDialog.h"
#include "shell/TavikActiveChannelSettingDialog.h"
#include "shell/TavikBChannelValueDialog.h"
#include "shell/TavikSplitterWnd.h"
#include "shell/ToolWindowPlacer.h"

namespace {

// The frame writes the places of the three tool windows whenever it closes, and each values window's size
// with its place: a settings file without those sizes, as the program ships it, holds no place of theirs.
bool ToolWindowPlacesSaved() {
    return ReadAChValueDialogWidth() > 0 && ReadAChValueDialogHeight() > 0 && ReadBChValueDialogWidth() > 0 &&
           ReadBChValueDialogHeight() > 0;
}

void ShowWhen(CDialog& window, int shown) {
    if (window.HasWindow() && shown != 0)
        window.show();
}

} // namespace

void CMainFrame::CreateToolWindows() {
    m_activeChannelWindow = std::make_unique<CTavikActiveChannelSettingDialog>(this);
    m_analogValuesWindow = std::make_unique<CTavikAChannelValueDialog>(this);
    m_digitalValuesWindow = std::make_unique<CTavikBChannelValueDialog>(this);
    m_activeChannelWindow->Create(IDD_ACTIVE_CHANNEL_WINDOW, this);
    m_analogValuesWindow->Create(IDD_ANALOG_VALUES_WINDOW, this);
    m_digitalValuesWindow->Create(IDD_DIGITAL_VALUES_WINDOW, this);
    for (CDialog* window : ToolWindows())
        window->hide();
    m_toolWindowPlacer = std::make_unique<ToolWindowPlacer>(
        QList<CDialog*>{m_activeChannelWindow.get(), m_analogValuesWindow.get(), m_digitalValuesWindow.get()},
        *this, [this] { return BarAreas(); });
}

// The menu and the tool bars above the graph, and the status bar below it.
QList<QRect> CMainFrame::BarAreas() const {
    const int graphTop = m_splitter->mapTo(this, QPoint(0, 0)).y();
    const int graphEnd = graphTop + m_splitter->height();
    return {QRect(0, 0, width(), graphTop), QRect(0, graphEnd, width(), height() - graphEnd)};
}

std::array<CDialog*, 3> CMainFrame::ToolWindows() const {
    return {m_activeChannelWindow.get(), m_analogValuesWindow.get(), m_digitalValuesWindow.get()};
}

bool CMainFrame::ToolWindowsExist() const {
    for (const CDialog* window : ToolWindows())
        if (!window || !window->HasWindow())
            return false;
    return true;
}

void CMainFrame::PlaceToolWindows() {
    if (!ToolWindowPlacesSaved()) {
        m_toolWindowPlacer->StackOnScreen();
        return;
    }
    m_toolWindowPlacer->PlaceAtSavedPlaces({
        {{ReadActiveChannelSettingDialogLeft(), ReadActiveChannelSettingDialogTop()}, {}},
        {{ReadAChValueDialogLeft(), ReadAChValueDialogTop()},
         {ReadAChValueDialogWidth(), ReadAChValueDialogHeight()}},
        {{ReadBChValueDialogLeft(), ReadBChValueDialogTop()},
         {ReadBChValueDialogWidth(), ReadBChValueDialogHeight()}},
    });
}

void CMainFrame::ShowToolWindowsFromSettings() {
    ShowWhen(*m_activeChannelWindow, ReadShowActiveChannelSettingDialog());
    ShowWhen(*m_analogValuesWindow, ReadShowAChValueDialog());
    ShowWhen(*m_digitalValuesWindow, ReadShowBChValueDialog());
}

void CMainFrame::SaveToolWindowPlacement() {
    m_toolWindowPlacer->PlaceUnshown();
    if (m_activeChannelWindow->HasWindow()) {
        WriteShowActiveChannelSettingDialog(m_activeChannelWindow->isVisible() ? 1 : 0);
        const QPoint corner = m_toolWindowPlacer->FrameCorner(*m_activeChannelWindow);
        WriteActiveChannelSettingDialogLeft(corner.x());
        WriteActiveChannelSettingDialogTop(corner.y());
    }
    if (m_analogValuesWindow->HasWindow()) {
        WriteShowAChValueDialog(m_analogValuesWindow->isVisible() ? 1 : 0);
        const QPoint corner = m_toolWindowPlacer->FrameCorner(*m_analogValuesWindow);
        WriteAChValueDialogLeft(corner.x());
        WriteAChValueDialogTop(corner.y());
        WriteAChValueDialogWidth(m_analogValuesWindow->width());
        WriteAChValueDialogHeight(m_analogValuesWindow->height());
    }
    if (m_digitalValuesWindow->HasWindow()) {
        WriteShowBChValueDialog(m_digitalValuesWindow->isVisible() ? 1 : 0);
        const QPoint corner = m_toolWindowPlacer->FrameCorner(*m_digitalValuesWindow);
        WriteBChValueDialogLeft(corner.x());
        WriteBChValueDialogTop(corner.y());
        WriteBChValueDialogWidth(m_digitalValuesWindow->width());
        WriteBChValueDialogHeight(m_digitalValuesWindow->height());
    }
}

CDialog* CMainFrame::ToolWindowOfCommand(UINT id) const {
    CDialog* window = nullptr;
    if (id == ID_VIEW_ACTIVE_CHANNEL_WINDOW)
        window = m_activeChannelWindow.get();
    else if (id == ID_VIEW_ANALOG_VALUES_WINDOW)
        window = m_analogValuesWindow.get();
    else if (id == ID_VIEW_DIGITAL_VALUES_WINDOW)
        window = m_digitalValuesWindow.get();
    return window && window->HasWindow() ? window : nullptr;
}

void CMainFrame::OnToggleToolWindow(UINT id) {
    if (CDialog* window = ToolWindowOfCommand(id))
        window->setVisible(!window->isVisible());
}

void CMainFrame::OnUpdateToolWindow(CCmdUI* cmdUI) {
    const CDialog* window = ToolWindowOfCommand(cmdUI->m_nID);
    cmdUI->Enable(window ? TRUE : FALSE);
    cmdUI->SetCheck(window && window->isVisible() ? 1 : 0);
}
