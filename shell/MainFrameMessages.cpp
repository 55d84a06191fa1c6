// The main frame's message map: the commands it handles itself and the private messages of the shell.

#include "shell/MainFrame.h"

#include "card/ui/MMCFormatDialog.h"
#include "card/ui/ModuleDialog.h"
#include "card/ui/ProfileDialog.h"
#include "messages/PrivateMessages.h"
#include "platform/core/ShellServices.h"
#include "platform/ui/RuntimeClass.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/SettingsFile.h"
#include "shell/CalcChannelsCommand.h"
#include "shell/CardConversion.h"
#include "shell/ChannelPropertiesCommand.h"
#include "shell/ContextHelp.h"
#include "shell/FrameTitle.h"
#include "shell/ShellFunctions.h"
#include "shell/TavikAChannelValueDialog.h"
#include "shell/TavikActiveChannelSettingDialog.h"
#include "shell/TavikApp.h"
#include "shell/TavikBChannelValueDialog.h"
#include "shell/TavikStatusBar.h"
#include "shell/TavikToolBar1.h"
#include "shell/TavikToolBar2.h"
#include "shell/TavikToolBar3.h"
#include "tools/AboutDialog.h"
#include "tools/UserSettingDialog.h"

#include <QApplication>

// Each entry ties a message or command id to a handler. Tool-bar messages (UM_TB_*) are turned
// into WM_COMMAND by OnToolBarButton and then go through OnCommandMessage, so a button is refused
// whenever the matching menu item is disabled. The ID_VIEW_ACTIVE_CHANNEL_WINDOW to
// ID_VIEW_DIGITAL_VALUES_WINDOW range lets a single handler pair serve every tool-window toggle in
// between.
const MessageMap* CMainFrame::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnMessage<WM_COMMAND, &CMainFrame::OnCommandMessage>(),
        OnMessage<WM_TIMER, &CMainFrame::OnTimer>(),
        OnCommand<ID_HELP_CONTENTS, &CMainFrame::OnHelpContents>(),
        OnCommand<ID_FILE_CONVERT, &CMainFrame::OnFileConvert<false>>(),
        OnCommand<ID_FILE_QUICK_CONVERT, &CMainFrame::OnFileConvert<true>>(),
        OnCommand<ID_FORMAT_CARD, &CMainFrame::OnFormatCard>(),
        OnCommand<ID_CALC_CHANNELS, &CMainFrame::OnCalcChannels>(),
        OnCommand<ID_PROFILES, &CMainFrame::OnProfiles>(),
        OnCommand<ID_MODULES, &CMainFrame::OnModules>(),
        OnCommand<ID_USER_SETTINGS, &CMainFrame::OnUserSettings>(),
        OnCommand<ID_APP_ABOUT, &CMainFrame::OnAppAbout>(),
        OnUpdateCommandUI<ID_CALC_CHANNELS, &CMainFrame::OnUpdateCalcChannels>(),
        OnCommand<ID_CHANNEL_PROPERTIES, &CMainFrame::OnChannelProperties>(),
        OnUpdateCommandUI<ID_CHANNEL_PROPERTIES, &CMainFrame::OnUpdateChannelProperties>(),
        OnCommandRange<ID_VIEW_ACTIVE_CHANNEL_WINDOW, ID_VIEW_DIGITAL_VALUES_WINDOW,
                       &CMainFrame::OnToggleToolWindow>(),
        OnUpdateCommandUIRange<ID_VIEW_ACTIVE_CHANNEL_WINDOW, ID_VIEW_DIGITAL_VALUES_WINDOW,
                               &CMainFrame::OnUpdateToolWindow>(),
        OnMessage<UM_SET_MOUSE_MODE, &CMainFrame::OnSetMouseMode>(),
        OnMessage<UM_SESSION_ATTACHED, &CMainFrame::OnSessionAttached>(),
        OnMessage<UM_CHANNELS_CHANGED, &CMainFrame::OnChannelsChanged>(),
        OnMessage<UM_CURSOR_POSITION, &CMainFrame::OnCursorPosition>(),
        OnMessage<UM_TB_FILE_CONVERT, &CMainFrame::OnToolBarButton<ID_FILE_CONVERT>>(),
        OnMessage<UM_TB_FILE_QUICK_CONVERT, &CMainFrame::OnToolBarButton<ID_FILE_QUICK_CONVERT>>(),
        OnMessage<UM_TB_FILE_OPEN, &CMainFrame::OnToolBarButton<ID_FILE_OPEN>>(),
        OnMessage<UM_TB_FILE_SAVE, &CMainFrame::OnToolBarButton<ID_FILE_SAVE>>(),
        OnMessage<UM_TB_FORMAT_CARD, &CMainFrame::OnToolBarButton<ID_FORMAT_CARD>>(),
        OnMessage<UM_TB_SESSION_INFO, &CMainFrame::OnToolBarButton<ID_SESSION_INFO>>(),
        OnMessage<UM_TB_CENTER_ACTIVE_CHANNEL, &CMainFrame::OnToolBarButton<ID_CENTER_ACTIVE_CHANNEL>>(),
        OnMessage<UM_TB_CENTER_ALL_CHANNELS, &CMainFrame::OnToolBarButton<ID_CENTER_ALL_CHANNELS>>(),
        OnMessage<UM_TB_AUTOSCALE, &CMainFrame::OnToolBarButton<ID_AUTOSCALE>>(),
        OnMessage<UM_TB_CHANNEL_PROPERTIES, &CMainFrame::OnToolBarButton<ID_CHANNEL_PROPERTIES>>(),
        OnMessage<UM_TB_PROFILES, &CMainFrame::OnToolBarButton<ID_PROFILES>>(),
        OnMessage<UM_TB_MODULES, &CMainFrame::OnToolBarButton<ID_MODULES>>(),
        OnMessage<UM_TB_USER_SETTINGS, &CMainFrame::OnToolBarButton<ID_USER_SETTINGS>>(),
        OnMessage<UM_TB_CALC_CHANNELS, &CMainFrame::OnToolBarButton<ID_CALC_CHANNELS>>(),
        OnMessage<UM_CONTEXT_HELP, &CMainFrame::OnContextHelp>(),
        OnMessage<UM_SET_VALUE_RULER_MODE, &CMainFrame::OnSetValueRulerMode>(),
        OnMessage<UM_SHOW_ANALOG_CHANNELS, &CMainFrame::OnShowAnalogChannels>(),
        OnMessage<UM_SHOW_DIGITAL_CHANNELS, &CMainFrame::OnShowDigitalChannels>(),
        OnMessage<UM_SET_ACTIVE_CHANNEL, &CMainFrame::OnSetActiveChannel>(),
        OnMessage<UM_SET_LINE_WIDTH, &CMainFrame::OnSetLineWidth>(),
        OnMessage<UM_SET_LINE_STYLE, &CMainFrame::OnSetLineStyle>(),
        OnMessage<UM_SET_CHANNEL_COLOR, &CMainFrame::OnSetChannelColor>(),
        OnMessage<UM_SET_CHANNEL_SCALE, &CMainFrame::OnSetChannelScale>(),
        OnMessage<UM_SET_CHANNEL_POSITION, &CMainFrame::OnSetChannelPosition>(),
        OnMessage<UM_SET_CHANNEL_VISIBLE, &CMainFrame::OnSetChannelVisible>(),
        OnMessage<UM_SET_CHANNEL_NOMINAL, &CMainFrame::OnSetChannelNominal>(),
        OnMessage<UM_STATUSBAR_MOUSE_MODE, &CMainFrame::OnStatusBarMouseMode>(),
        OnMessage<UM_STATUSBAR_TEXT, &CMainFrame::OnStatusBarText>(),
        OnMessage<UM_STATUSBAR_PROGRESS_RANGE, &CMainFrame::OnStatusBarProgressRange>(),
        OnMessage<UM_STATUSBAR_PROGRESS_POS, &CMainFrame::OnStatusBarProgressPos>(),
        OnMessage<UM_STATUSBAR_SHOW_MEASURE, &CMainFrame::OnStatusBarShowMeasure>(),
        OnMessage<UM_STATUSBAR_CLEAR_MEASURE, &CMainFrame::OnStatusBarClearMeasure>(),
        OnMessage<UM_GO_HOME, &CMainFrame::OnNavigate<&CTavikDoc::GoHome>>(),
        OnMessage<UM_PAGE_LEFT, &CMainFrame::OnNavigate<&CTavikDoc::PageLeft>>(),
        OnMessage<UM_PAGE_RIGHT, &CMainFrame::OnNavigate<&CTavikDoc::PageRight>>(),
        OnMessage<UM_GO_END, &CMainFrame::OnNavigate<&CTavikDoc::GoEnd>>(),
        OnMessage<UM_SCROLL_BACK, &CMainFrame::OnNavigate<&CTavikDoc::ScrollBack>>(),
        OnMessage<UM_SCROLL_FORWARD, &CMainFrame::OnNavigate<&CTavikDoc::ScrollForward>>(),
        OnMessage<UM_PREV_LABEL, &CMainFrame::OnNavigate<&CTavikDoc::GoToPrevLabel>>(),
        OnMessage<UM_NEXT_LABEL, &CMainFrame::OnNavigate<&CTavikDoc::GoToNextLabel>>(),
        OnMessage<UM_UPDATE_TITLE, &CMainFrame::OnUpdateTitle>(),
    };
    // The table is paired with CMessageTarget's map, which kMap names as its base. Both are static
    // constexpr, so the map is built once and the returned pointer stays valid for the whole
    // program.
    static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
    return &kMap;
}

// A command from the menu, a tool-bar button or the program runs only while its update handler allows it.
LRESULT CMainFrame::OnCommandMessage(WPARAM wParam, LPARAM) {
    // The command id is the low word of wParam. RunCommandIfEnabled asks the update handlers first
    // and then routes the command to the active view, the document and the frame in turn. For
    // example, OnToolBarButton<ID_PROFILES> sends wParam == ID_PROFILES with a zero high word, so
    // LOWORD gives back ID_PROFILES.
    RunCommandIfEnabled(LOWORD(wParam));
    return 0;
}

LRESULT CMainFrame::OnTimer(WPARAM wParam, LPARAM) {
    // The timer is killed before its id is checked, so every timer that reaches the frame fires
    // only once, whatever its id. Only kAnnounceSessionTimer leads to an announcement.
    KillTimer(wParam);
    if (wParam == kAnnounceSessionTimer)
        DocNotifySessionAttached();
    return 0;
}

// The document is handed to the windows that show it only when all of them exist, so none shows another
// session than the rest.
LRESULT CMainFrame::OnSessionAttached(WPARAM, LPARAM lParam) {
    // The document pointer is not kept. If a bar or tool window is still missing, this
    // announcement is lost, and the session has to be announced again once they exist.
    if (!ToolBarsExist() || !ToolWindowsExist())
        return 0;
    // lParam carries the document pointer itself, not a copy.
    auto* document = reinterpret_cast<CTavikDoc*>(lParam);
    m_toolBar1->SetDocument(document);
    m_toolBar2->SetDocument(document);
    m_toolBar3->SetDocument(document);
    m_activeChannelWindow->SetDocument(document);
    m_analogValuesWindow->SetDocument(document);
    m_digitalValuesWindow->SetDocument(document);
    return 0;
}

LRESULT CMainFrame::OnChannelsChanged(WPARAM, LPARAM) {
    // The same guard as for attaching: either all six windows refresh or none does.
    if (!ToolBarsExist() || !ToolWindowsExist())
        return 0;
    m_toolBar1->Refresh();
    m_toolBar2->Refresh();
    m_toolBar3->Refresh();
    m_activeChannelWindow->Refresh();
    m_analogValuesWindow->Refresh();
    m_digitalValuesWindow->Refresh();
    return 0;
}

// lParam is the sample under the cursor.
LRESULT CMainFrame::OnCursorPosition(WPARAM, LPARAM lParam) {
    // Only the analog and digital value windows follow the cursor. Both must have their windows,
    // so that they always show the same sample.
    if (!m_analogValuesWindow->HasWindow() || !m_digitalValuesWindow->HasWindow())
        return 0;
    // The integer in lParam becomes the sample position. For example, lParam 1500 gives 1500.0 to
    // both windows.
    const auto sample = static_cast<double>(lParam);
    m_analogValuesWindow->ShowValuesAt(sample);
    m_digitalValuesWindow->ShowValuesAt(sample);
    return 0;
}

// KeyboardShortcuts sends this message for every Shift or Ctrl press and release, passing the
// current g_nMouseMode. The mode is then written back unchanged, and only the cursor is refreshed
// to match the modifier.
LRESULT CMainFrame::OnSetMouseMode(WPARAM wParam, LPARAM) {
    g_nMouseMode = static_cast<int>(wParam);
    platform::Shell().RefreshCursor();
    return 0;
}

// The status bar's buttons show the mode once the status bar exists; until then the mode alone changes.
LRESULT CMainFrame::OnStatusBarMouseMode(WPARAM wParam, LPARAM lParam) {
    // The global mode and the cursor change first, so a shortcut such as S (MOUSE_MODE_SELECT)
    // works even before the status bar is built.
    OnSetMouseMode(wParam, lParam);
    if (CTavikStatusBar* statusBar = LiveStatusBar())
        statusBar->SetMouseMode(static_cast<int>(wParam));
    return 0;
}

template <UINT Command>
LRESULT CMainFrame::OnToolBarButton(WPARAM, LPARAM) {
    // SendMessage delivers the message straight away, and the high word of wParam is zero, so
    // OnCommandMessage reads Command back unchanged.
    SendMessage(WM_COMMAND, Command, 0);
    return 0;
}

// F1 reaches this handler from KeyboardShortcuts wherever the focus is.
LRESULT CMainFrame::OnContextHelp(WPARAM, LPARAM) {
    // The dialog or tool window in front of the main window, if any.
    QWidget* popup = QApplication::activeModalWidget();
    // A non-modal tool window or dialog that is active is the next choice after a modal one.
    if (!popup)
        popup = QApplication::activeWindow();
    // Any window in front other than the frame gets the help context of its runtime class name.
    // The frame itself, or no active window at all, gets kMainHelpContext.
    const UINT context =
        popup && popup != this ? HelpContextOfClass(RuntimeClassName(popup)) : kMainHelpContext;
    // No help is shown while there is no application object.
    if (CTavikApp* app = AfxGetApp())
        app->WinHelp(context);
    return 0;
}

void CMainFrame::OnHelpContents() {
    if (CTavikApp* app = AfxGetApp())
        app->WinHelp(kMainHelpContext);
}

// The conversion dialog starts at the card folder's data.rgd; the session it hands back replaces the open
// one.
template <bool Quick>
void CMainFrame::OnFileConvert() {
    // Quick is false for ID_FILE_CONVERT and true for ID_FILE_QUICK_CONVERT, so one body serves
    // both map entries.
    ConvertCardAndOpenSession("", Quick);
}

// The format dialog works on the card alone; the frame has nothing to take from it.
void CMainFrame::OnFormatCard() {
    // The dialog lives on the stack for the length of DoModal, and its result is not used.
    MMCFormatDialog dialog(this);
    dialog.DoModal();
}

// The dialog edits the document's calculated channels; the session it wrote, when the user asked for it,
// replaces the open one.
void CMainFrame::OnCalcChannels() {
    // This runs only after OnUpdateCalcChannels has allowed it through RunCommandIfEnabled.
    EditCalcChannelsAndOpenSession(GetCurrentDoc());
}

// The profile and module dialogs work on the database alone; the frame has nothing to take from them.
void CMainFrame::OnProfiles() {
    CProfileDialog dialog(this);
    dialog.DoModal();
}

void CMainFrame::OnModules() {
    CModuleDialog dialog(this);
    dialog.DoModal();
}

// The dialog edits a copy of the settings; only "Применить" stores it. The views are repainted either way.
void CMainFrame::OnUserSettings() {
    // The settings are copied into a local object, and the dialog edits this copy in place.
    UserSettings settings;
    GetUserSettings(&settings);
    CUserSettingDialog dialog(&settings, this);
    if (dialog.DoModal() == IDOK)
        SetUserSettings(&settings);
    // Channels are notified and views redrawn even on Cancel, so the windows always come back in
    // step with the stored settings.
    DocNotifyChannelsChanged();
    ::RedrawViews();
}

void CMainFrame::OnAppAbout() {
    CAboutDialog dialog(this);
    dialog.DoModal();
}

void CMainFrame::OnUpdateCalcChannels(CCmdUI* cmdUI) {
    // The same test decides both the menu item's state and whether a menu click or tool-bar button
    // runs OnCalcChannels.
    cmdUI->Enable(CanEditCalcChannels(GetCurrentDoc()) ? TRUE : FALSE);
}

// The sheet edits copies of the session's channel tables; after OK every window shows them anew.
void CMainFrame::OnChannelProperties() {
    EditChannelProperties(this);
}

void CMainFrame::OnUpdateChannelProperties(CCmdUI* cmdUI) {
    // As with calculated channels, this also guards the tool-bar button, because that button goes
    // through RunCommandIfEnabled.
    cmdUI->Enable(CanEditChannelProperties(GetCurrentDoc()) ? TRUE : FALSE);
}

// wParam is the state of the button that shows percent values.
LRESULT CMainFrame::OnSetValueRulerMode(WPARAM wParam, LPARAM) {
    // The change is stored at once, with no dialog. Channels are notified and views redrawn so the
    // rulers switch straight away.
    UserSettings settings;
    GetUserSettings(&settings);
    // A pressed percent button (wParam nonzero) sets RealVRule to 0, and a released one (wParam 0)
    // sets it to 1.
    settings.RealVRule = wParam == 0 ? 1 : 0;
    SetUserSettings(&settings);
    DocNotifyChannelsChanged();
    RedrawViews();
    return 0;
}

namespace {

// Sets each slot from first to first + count - 1 to the same visibility, then notifies and redraws
// once after the loop rather than per channel. With no document nothing happens. With a count of 0
// the loop is skipped, but the notify and redraw still run.
void ShowChannels(int first, int count, WPARAM visible) {
    CTavikDoc* document = GetCurrentDoc();
    if (!document)
        return;
    for (int channel = first; channel < first + count; ++channel)
        document->SetChannelVisible(channel, static_cast<int>(visible), FALSE);
    DocNotifyChannelsChanged();
    RedrawViews();
}

// Turns a message parameter back into a pointer to a value that belongs to the sender. The
// handlers copy the value out through the pointer at once and keep no pointer.
template <typename Value>
const Value* PointerIn(std::uintptr_t parameter) {
    return reinterpret_cast<const Value*>(parameter);
}

} // namespace

LRESULT CMainFrame::OnShowAnalogChannels(WPARAM wParam, LPARAM) {
    // Analog channels occupy slots 0 to count - 1.
    ShowChannels(0, DocGetAnalogChannelCount(), wParam);
    return 0;
}

LRESULT CMainFrame::OnShowDigitalChannels(WPARAM wParam, LPARAM) {
    // Digital channel i is slot kAnalogSlots + i, so the digital slots begin after all the analog
    // slots, however many analog channels are in use.
    ShowChannels(kAnalogSlots, DocGetDigitalChannelCount(), wParam);
    return 0;
}

LRESULT CMainFrame::OnSetActiveChannel(WPARAM wParam, LPARAM) {
    CTavikDoc* document = GetCurrentDoc();
    // Unlike the line width, style, color and visibility messages, the channel number comes as a
    // pointer in wParam. A null pointer or no document leaves the active channel unchanged.
    if (const int* channel = PointerIn<int>(wParam); document && channel)
        document->SetActiveChannel(*channel);
    return 0;
}

LRESULT CMainFrame::OnSetLineWidth(WPARAM wParam, LPARAM) {
    // The width travels as the value itself in wParam, and it applies only to the active channel.
    if (CTavikDoc* document = GetCurrentDoc())
        document->SetActiveChannelLineWidth(static_cast<int>(wParam));
    return 0;
}

LRESULT CMainFrame::OnSetLineStyle(WPARAM wParam, LPARAM) {
    if (CTavikDoc* document = GetCurrentDoc())
        document->SetActiveChannelLineType(static_cast<int>(wParam));
    return 0;
}

LRESULT CMainFrame::OnSetChannelColor(WPARAM wParam, LPARAM) {
    // The color is the COLORREF value in wParam, not a pointer to one.
    if (CTavikDoc* document = GetCurrentDoc())
        document->SetActiveChannelColor(static_cast<COLORREF>(wParam));
    return 0;
}

LRESULT CMainFrame::OnSetChannelScale(WPARAM, LPARAM lParam) {
    CTavikDoc* document = GetCurrentDoc();
    // A double travels as a pointer in lParam. A null pointer or no document ignores the message.
    if (const double* ky = PointerIn<double>(static_cast<std::uintptr_t>(lParam)); document && ky)
        document->SetActiveChannelKY(*ky);
    return 0;
}

LRESULT CMainFrame::OnSetChannelPosition(WPARAM, LPARAM lParam) {
    CTavikDoc* document = GetCurrentDoc();
    // The position follows the same pattern as the scale: read through the pointer, applied to the
    // active channel.
    if (const double* kseek = PointerIn<double>(static_cast<std::uintptr_t>(lParam)); document && kseek)
        document->SetActiveChannelKSeek(*kseek);
    return 0;
}

LRESULT CMainFrame::OnSetChannelVisible(WPARAM wParam, LPARAM) {
    // Only the active channel changes. OnShowAnalogChannels and OnShowDigitalChannels set whole
    // groups.
    if (CTavikDoc* document = GetCurrentDoc())
        document->SetActiveChannelVisible(static_cast<int>(wParam));
    return 0;
}

LRESULT CMainFrame::OnSetChannelNominal(WPARAM, LPARAM lParam) {
    CTavikDoc* document = GetCurrentDoc();
    // The nominal value, like the scale and the position, is read through the pointer in lParam.
    if (const double* nominal = PointerIn<double>(static_cast<std::uintptr_t>(lParam)); document && nominal)
        document->SetActiveChannelNominal(*nominal);
    return 0;
}

// Each navigation message instantiates this template with a different CTavikDoc member. Without a
// document the move is dropped.
template <void (CTavikDoc::*Move)()>
LRESULT CMainFrame::OnNavigate(WPARAM, LPARAM) {
    if (CTavikDoc* document = GetCurrentDoc())
        (document->*Move)();
    return 0;
}

LRESULT CMainFrame::OnUpdateTitle(WPARAM, LPARAM) {
    // The title comes from the current session path each time this message arrives. update() then
    // schedules a repaint of the frame.
    setWindowTitle(QString::fromStdString(FrameTitle(g_strSessionPath)));
    update();
    return 0;
}
