#pragma once

// The viewer's main window: the menu, the splitter with the main graph over the overview strip, the window
// placement kept in the settings file, and the receiver of the private messages through which the document,
// the views and the keyboard tell the shell what happened. Commands go to the view with the focus (the main
// graph when none has it), then the document, then the frame. The frame keeps no document: it looks it up
// for every message.

#include "platform/ui/Wnd.h"

#include <QList>
#include <QMainWindow>
#include <QRect>

#include <array>
#include <memory>

class CTavikDoc;
class CTavikView1;
class CTavikSplitterWnd;
class CTavikView2;
class CTavikToolBar1;
class CTavikToolBar2;
class CTavikToolBar3;
class CTavikStatusBar;
class CDialog;
class CTavikActiveChannelSettingDialog;
class CTavikAChannelValueDialog;
class CTavikBChannelValueDialog;
class ToolWindowPlacer;

// The timer that announces a session opened from the command line once more, when the window's bars exist.
inline constexpr UINT_PTR kAnnounceSessionTimer = 101;
inline constexpr UINT kAnnounceSessionDelay = 1000;

class CMainFrame : public QMainWindow, public CWnd {
public:
    // Builds the menu, the splitter and its views over document, takes the placement from the settings file
    // and becomes the program's main window.
    explicit CMainFrame(CTavikDoc* document);
    ~CMainFrame() override;

    // Shows the tool windows as they were when the frame closed, once the frame itself is first shown.
    void setVisible(bool visible) override;

    // The bars (MainFrameBars.cpp): the three tool bars in the top area and the status bar at the foot;
    // FALSE when one cannot be built, which ends the program's start.
    BOOL CreateBars();

    BOOL OnCmdMsg(UINT id, int code, CCmdUI* cmdUI) override;

    CTavikView1* View1() const { return m_view1; }
    CTavikView2* View2() const { return m_view2; }
    CTavikSplitterWnd* Splitter() const { return m_splitter; }
    CTavikToolBar1* ToolBar1() const { return m_toolBar1.get(); }
    CTavikToolBar2* ToolBar2() const { return m_toolBar2.get(); }
    CTavikToolBar3* ToolBar3() const { return m_toolBar3.get(); }
    CTavikStatusBar* StatusBar() const { return m_statusBar.get(); }
    CTavikActiveChannelSettingDialog* ActiveChannelWindow() const { return m_activeChannelWindow.get(); }
    CTavikAChannelValueDialog* AnalogValuesWindow() const { return m_analogValuesWindow.get(); }
    CTavikBChannelValueDialog* DigitalValuesWindow() const { return m_digitalValuesWindow.get(); }

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void CreateClient(CTavikDoc* document);
    void RestorePlacement();
    // Places the window again once the desktop has put its frame around it, when the real frame leaves the
    // title bar off the screen.
    void KeepTitleBarOnScreenOnceFramed();
    void SavePlacement();
    // The tool windows (MainFrameToolWindows.cpp): made hidden, placed from the settings file, shown with
    // the frame as they were when it closed.
    void CreateToolWindows();
    void PlaceToolWindows();
    void ShowToolWindowsFromSettings();
    void SaveToolWindowPlacement();
    std::array<CDialog*, 3> ToolWindows() const;
    // The parts of the window, in its own coordinates, that the tool windows leave uncovered.
    QList<QRect> BarAreas() const;
    bool ToolWindowsExist() const;
    // The tool window a "Вид" command toggles, while it has its window.
    CDialog* ToolWindowOfCommand(UINT id) const;
    void OnToggleToolWindow(UINT id);
    void OnUpdateToolWindow(CCmdUI* cmdUI);
    // Whether the three tool bars have their windows.
    bool ToolBarsExist() const;
    // The status bar while it has its window; null otherwise.
    CTavikStatusBar* LiveStatusBar() const;
    // The view a command goes to first.
    CMessageTarget* ActiveView() const;
    // Runs the command along its route unless its update handler disables it.
    void RunCommandIfEnabled(UINT id);

    // The private messages (handlers in MainFrameMessages.cpp).
    LRESULT OnCommandMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetMouseMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusBarMouseMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusBarText(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusBarProgressRange(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusBarProgressPos(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusBarShowMeasure(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusBarClearMeasure(WPARAM wParam, LPARAM lParam);
    template <UINT Command>
    LRESULT OnToolBarButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnContextHelp(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetValueRulerMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowAnalogChannels(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowDigitalChannels(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetActiveChannel(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetLineWidth(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetLineStyle(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetChannelColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetChannelScale(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetChannelPosition(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetChannelVisible(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetChannelNominal(WPARAM wParam, LPARAM lParam);
    template <void (CTavikDoc::*Move)()>
    LRESULT OnNavigate(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateTitle(WPARAM wParam, LPARAM lParam);
    LRESULT OnSessionAttached(WPARAM wParam, LPARAM lParam);
    LRESULT OnChannelsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnCursorPosition(WPARAM wParam, LPARAM lParam);
    void OnHelpContents();
    template <bool Quick>
    void OnFileConvert();
    void OnFormatCard();
    void OnCalcChannels();
    void OnUpdateCalcChannels(CCmdUI* cmdUI);
    void OnChannelProperties();
    void OnUpdateChannelProperties(CCmdUI* cmdUI);
    void OnProfiles();
    void OnModules();
    void OnUserSettings();
    void OnAppAbout();

    std::unique_ptr<CTavikActiveChannelSettingDialog> m_activeChannelWindow;
    std::unique_ptr<CTavikAChannelValueDialog> m_analogValuesWindow;
    std::unique_ptr<CTavikBChannelValueDialog> m_digitalValuesWindow;
    std::unique_ptr<ToolWindowPlacer> m_toolWindowPlacer;
    // The top area holding the tool bars, over the splitter.
    QWidget* m_rebar = nullptr;
    std::unique_ptr<CTavikToolBar1> m_toolBar1;
    std::unique_ptr<CTavikToolBar2> m_toolBar2;
    std::unique_ptr<CTavikToolBar3> m_toolBar3;
    std::unique_ptr<CTavikStatusBar> m_statusBar;
    CTavikSplitterWnd* m_splitter = nullptr;
    CTavikView1* m_view1 = nullptr;
    CTavikView2* m_view2 = nullptr;
    bool m_placedInFrame = false;
    bool m_toolWindowsShown = false;
};
