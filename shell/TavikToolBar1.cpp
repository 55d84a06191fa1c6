/*
 * Connects the fourteen icon buttons of tool bar 1 to their commands through one table, kCommands,
 * whose rows follow the order of m_buttons. DoDataExchange binds each button by its row's id,
 * OnDialogBarInit gives it the row's icon and tip, and a click is looked up by id so that the
 * row's message goes to the main window. Rows marked onSession start disabled and are later
 * enabled or disabled by Refresh, by the document's session. Every entry point first checks
 * CanAct, so nothing acts until every button has a window.
 */
#include "shell/TavikToolBar1.h"

#include "messages/PrivateMessages.h"
#include "platform/core/MainWindow.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/TavikDoc.h"

#include <algorithm>
#include <string>

namespace {

// One row of the table: the control id, the icon resource, the tool tip text and the message sent
// to the main window when the button is clicked.
struct Command {
    int id;
    UINT icon;
    const char* tip;
    UINT message;
    // Whether the command needs an open session.
    bool onSession;
};

// Row i describes m_buttons[i], and both hold 14. Reordering the rows binds the buttons to other
// ids, so the table and the dialog template must stay in step.
constexpr std::array<Command, 14> kCommands{{
    {IDC_TB_FILE_CONVERT, 602, "Преобразование файла данных", UM_TB_FILE_CONVERT, false},
    {IDC_TB_FILE_QUICK_CONVERT, 601, "Быстрое преобразование файла данных", UM_TB_FILE_QUICK_CONVERT, false},
    {IDC_TB_FILE_OPEN, 603, "Открыть сессию", UM_TB_FILE_OPEN, false},
    {IDC_TB_FILE_SAVE, 604, "Сохранить сессию", UM_TB_FILE_SAVE, true},
    {IDC_TB_FORMAT_CARD, 605, "Форматирование карты памяти", UM_TB_FORMAT_CARD, false},
    {IDC_TB_SESSION_INFO, 606, "Описание сессии", UM_TB_SESSION_INFO, true},
    {IDC_TB_CENTER_ACTIVE_CHANNEL, 607, "Переместить активный канал в центр", UM_TB_CENTER_ACTIVE_CHANNEL,
     true},
    {IDC_TB_CENTER_ALL_CHANNELS, 608, "Переместить все каналы в центр", UM_TB_CENTER_ALL_CHANNELS, true},
    {IDC_TB_AUTOSCALE, 609, "Автомасштабирование", UM_TB_AUTOSCALE, true},
    {IDC_TB_CHANNEL_PROPERTIES, 610, "Свойства каналов", UM_TB_CHANNEL_PROPERTIES, true},
    {IDC_TB_PROFILES, 611, "Управление профилем", UM_TB_PROFILES, false},
    {IDC_TB_MODULES, 612, "Управление модулями", UM_TB_MODULES, false},
    {IDC_TB_USER_SETTINGS, 613, "Настройки пользователя", UM_TB_USER_SETTINGS, false},
    {IDC_TB_CALC_CHANNELS, 614, "Вычисляемые каналы", UM_TB_CALC_CHANNELS, true},
}};

} // namespace

CTavikToolBar1::CTavikToolBar1() : CTavikDialogBar(IDD_TOOL_BAR1) {}

const MessageMap* CTavikToolBar1::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &CTavikToolBar1::OnButtonClicked>(),
    };
    static constexpr MessageMap kMap{&CTavikDialogBar::ThisMessageMap, kEntries};
    return &kMap;
}

void CTavikToolBar1::DoDataExchange(CDataExchange* pDX) {
    CTavikDialogBar::DoDataExchange(pDX);
    // Binds by index, so kCommands must hold at least as many rows as m_buttons holds buttons.
    for (std::size_t index = 0; index < m_buttons.size(); ++index)
        DDX_Control(pDX, kCommands[index].id, m_buttons[index]);
}

bool CTavikToolBar1::CanAct() const {
    // False while any one button has no window, for example when the template lacks one of the
    // ids. Every handler then does nothing.
    return std::ranges::all_of(m_buttons, [](const CWnd& button) { return button.HasWindow(); });
}

void CTavikToolBar1::OnDialogBarInit() {
    if (!CanAct())
        return;
    for (std::size_t index = 0; index < m_buttons.size(); ++index) {
        const Command& command = kCommands[index];
        m_buttons[index].SetIconResource(command.icon);
        // SetToolTip takes a pointer to a std::string, so the tip is first copied into a local
        // string.
        const std::string tip = command.tip;
        m_buttons[index].SetToolTip(&tip, TRUE);
        // Session buttons start disabled, because no session is open yet. Refresh enables them
        // once the document has one.
        m_buttons[index].EnableWindow(command.onSession ? FALSE : TRUE);
    }
    Invalidate();
}

void CTavikToolBar1::SetDocument(CTavikDoc* document) {
    // Kept even when the buttons cannot act yet, so that a later Refresh can still use it.
    m_document = document;
    Refresh();
}

void CTavikToolBar1::Refresh() {
    if (!CanAct() || !m_document)
        return;
    // One answer serves every session button. Buttons whose row has onSession false are never
    // touched here.
    const BOOL open = m_document->HasSession() ? TRUE : FALSE;
    for (std::size_t index = 0; index < m_buttons.size(); ++index)
        if (kCommands[index].onSession)
            m_buttons[index].EnableWindow(open);
}

LRESULT CTavikToolBar1::OnButtonClicked(WPARAM id, LPARAM) {
    if (!CanAct())
        return 0;
    // Looks for the row whose Command::id equals the id taken as int. A click from an id missing
    // from the table sends nothing.
    const auto command = std::ranges::find(kCommands, static_cast<int>(id), &Command::id);
    if (command != kCommands.end())
        SendToMainWindow(command->message);
    return 0;
}
