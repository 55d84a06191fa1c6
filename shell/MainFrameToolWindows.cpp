// The main frame's three tool windows: made hidden with the frame, placed where they were closed and shown
// again with it when they were shown then, toggled by the "Вид" commands, and their placement written when
// the frame closes. Each is kept as the frame keeps itself: the frame's corner and the window's inside, so a
// restart never grows a window, whatever frame the desktop puts around it.

#include "shell/MainFrame.h"

#include "platform/core/MessageTarget.h"
#include "resources/dialogs/DialogIds.h"
#include "session/MenuCommands.h"
#include "session/SettingsFile.h"
#include "shell/TavikAChannelValueDialog.h"
#include "shell/TavikActiveChannelSettingDialog.h"
#include "shell/TavikBChannelValueDialog.h"
#include "shell/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace {

QList<QRect> ScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

// Moves the window's frame corner to the saved one, with its title bar on a screen; a saved size of nothing
// keeps the window's own.
void Place(CDialog& window, const QPoint& corner, const QSize& size) {
    if (!window.HasWindow())
        return;
    if (size.width() > 0 && size.height() > 0)
        window.resize(size);
    const QRect placed = PlaceTitleBarOnScreen(
        QRect(corner, window.size()), window.style()->pixelMetric(QStyle::PM_TitleBarHeight), ScreenAreas());
    window.move(placed.topLeft());
    window.resize(placed.size());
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
    Place(*m_activeChannelWindow, {ReadActiveChannelSettingDialogLeft(), ReadActiveChannelSettingDialogTop()},
          {});
    Place(*m_analogValuesWindow, {ReadAChValueDialogLeft(), ReadAChValueDialogTop()},
          {ReadAChValueDialogWidth(), ReadAChValueDialogHeight()});
    Place(*m_digitalValuesWindow, {ReadBChValueDialogLeft(), ReadBChValueDialogTop()},
          {ReadBChValueDialogWidth(), ReadBChValueDialogHeight()});
}

void CMainFrame::ShowToolWindowsFromSettings() {
    ShowWhen(*m_activeChannelWindow, ReadShowActiveChannelSettingDialog());
    ShowWhen(*m_analogValuesWindow, ReadShowAChValueDialog());
    ShowWhen(*m_digitalValuesWindow, ReadShowBChValueDialog());
}

void CMainFrame::SaveToolWindowPlacement() {
    if (m_activeChannelWindow->HasWindow()) {
        WriteShowActiveChannelSettingDialog(m_activeChannelWindow->isVisible() ? 1 : 0);
        WriteActiveChannelSettingDialogLeft(m_activeChannelWindow->pos().x());
        WriteActiveChannelSettingDialogTop(m_activeChannelWindow->pos().y());
    }
    if (m_analogValuesWindow->HasWindow()) {
        WriteShowAChValueDialog(m_analogValuesWindow->isVisible() ? 1 : 0);
        WriteAChValueDialogLeft(m_analogValuesWindow->pos().x());
        WriteAChValueDialogTop(m_analogValuesWindow->pos().y());
        WriteAChValueDialogWidth(m_analogValuesWindow->width());
        WriteAChValueDialogHeight(m_analogValuesWindow->height());
    }
    if (m_digitalValuesWindow->HasWindow()) {
        WriteShowBChValueDialog(m_digitalValuesWindow->isVisible() ? 1 : 0);
        WriteBChValueDialogLeft(m_digitalValuesWindow->pos().x());
        WriteBChValueDialogTop(m_digitalValuesWindow->pos().y());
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
