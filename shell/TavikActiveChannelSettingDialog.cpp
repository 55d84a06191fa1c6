/*
 * Runs the tool window that shows and edits the active channel's drawing: the channel choice, line
 * width and style, colour, visibility and three number fields with spins. SetDocument fills the
 * channel list, and Refresh copies the active channel's values into the controls, or shows a
 * disabled empty state without a session. Edits do not touch the document here: the controls'
 * registered messages become private messages sent to the main window.
 */
#include "shell/TavikActiveChannelSettingDialog.h"

#include "controls/KorvToolTip.h"
#include "messages/PrivateMessages.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/MainWindow.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/TavikDoc.h"
#include "session/file/SessionFileFormat.h"
#include "session/settings/ProgramGlobals.h"

#include <string>
#include <vector>

namespace {

// The picture of the visibility toggle.
constexpr UINT kVisibleIcon = 618;
// Each number field's step, given to its edit, so values move in hundredths.
constexpr double kNumberStep = 0.01;
// The empty state's line width.
constexpr int kEmptyLineWidth = 1;

// Ties one number field to its edit and spin ids, the private message that carries its new value
// to the main window, and its tool tip.
struct NumberFieldIds {
    int edit;
    int spin;
    UINT message;
    const char* toolTip;
};

// Indexed by field number into m_numbers, so its order must follow the field numbers;
// DoDataExchange, OnInitDialog and OnEditChange all walk it by that index.
constexpr NumberFieldIds kNumberFieldIds[] = {
    {IDC_ACTIVE_CHANNEL_SCALE, IDC_ACTIVE_CHANNEL_SCALE_SPIN, UM_SET_CHANNEL_SCALE,
     "Масштаб графика активного канала по оси Y"},
    {IDC_ACTIVE_CHANNEL_POSITION, IDC_ACTIVE_CHANNEL_POSITION_SPIN, UM_SET_CHANNEL_POSITION,
     "Смещение графика активного канала по оси Y"},
    {IDC_ACTIVE_CHANNEL_NOMINAL, IDC_ACTIVE_CHANNEL_NOMINAL_SPIN, UM_SET_CHANNEL_NOMINAL,
     "Номинальное значение активного канала"},
};

} // namespace

CTavikActiveChannelSettingDialog::CTavikActiveChannelSettingDialog(CWnd* parent)
    : CDialog(IDD_ACTIVE_CHANNEL_WINDOW, parent) {}

const MessageMap* CTavikActiveChannelSettingDialog::ThisMessageMap() {
    using Self = CTavikActiveChannelSettingDialog;
    // The three registered messages the custom controls send, each with the sending control's id
    // in WPARAM.
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
        OnRegisteredMessage<&UWM_KORV_COMBO_BOX_SELCHANGE, &Self::OnComboSelChange>(),
        OnRegisteredMessage<&UWM_KORV_EDIT_CHANGE, &Self::OnEditChange>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CTavikActiveChannelSettingDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ACTIVE_CHANNEL_CHOICE, m_channel);
    DDX_Control(pDX, IDC_ACTIVE_CHANNEL_LINE_WIDTH, m_lineWidth);
    DDX_Control(pDX, IDC_ACTIVE_CHANNEL_LINE_STYLE, m_lineStyle);
    DDX_Control(pDX, IDC_ACTIVE_CHANNEL_COLOR, m_color);
    DDX_Control(pDX, IDC_ACTIVE_CHANNEL_VISIBLE, m_visible);
    for (int field = 0; field < kFieldCount; ++field) {
        DDX_Control(pDX, kNumberFieldIds[field].edit, m_numbers[field].edit);
        DDX_Control(pDX, kNumberFieldIds[field].spin, m_numbers[field].spin);
    }
}

BOOL CTavikActiveChannelSettingDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // Without every control bound the setup is skipped, empty state included.
    if (!HasControls())
        return TRUE;
    m_lineWidth.InitItems();
    m_lineStyle.InitItems();
    // A wheel turned over the window must not change what the window sends on at once.
    for (CComboBox* box : {static_cast<CComboBox*>(&m_channel), static_cast<CComboBox*>(&m_lineWidth),
                           static_cast<CComboBox*>(&m_lineStyle)})
        box->SetWheelOnlyWhileFocused(true);
    for (int field = 0; field < kFieldCount; ++field) {
        NumberField& number = m_numbers[field];
        number.edit.SetStep(kNumberStep);
        number.edit.SetSpin(&number.spin);
        SetActiveToolTip(number.edit, kNumberFieldIds[field].toolTip);
    }
    m_visible.SetIconResource(kVisibleIcon);
    SetActiveToolTip(m_channel, "Активный канал");
    SetActiveToolTip(m_lineWidth, "Толщина линии графика активного канала");
    SetActiveToolTip(m_lineStyle, "Тип линии графика активного канала");
    SetActiveToolTip(m_color, "Цвет графика активного канала");
    SetActiveToolTip(m_visible, "Включить/Отключить отображение графика активного канала");
    // Starts disabled and blank, since no document is set yet.
    ShowEmptyState();
    return TRUE;
}

// Every message handler, Refresh and SetDocument stop early when this is false.
bool CTavikActiveChannelSettingDialog::HasControls() {
    for (const NumberField& number : m_numbers)
        if (!number.edit.HasWindow() || !number.spin.HasWindow())
            return false;
    return m_channel.HasWindow() && m_lineWidth.HasWindow() && m_lineStyle.HasWindow() &&
           m_color.HasWindow() && m_visible.HasWindow();
}

// The pointer is kept even when the controls are missing, so a later Refresh still sees it; a null
// document leaves the channel list as it was.
void CTavikActiveChannelSettingDialog::SetDocument(CTavikDoc* document) {
    m_document = document;
    if (!HasControls() || !m_document)
        return;
    std::vector<std::string> analog;
    std::vector<std::string> digital;
    for (int channel = 0; channel < m_document->GetAnalogChannelCount(); ++channel)
        analog.push_back(m_document->GetChannelName(channel));
    for (int channel = 0; channel < m_document->GetDigitalChannelCount(); ++channel)
        digital.push_back(m_document->GetChannelName(kAnalogSlots + channel));
    m_channel.SetChannels(static_cast<int>(analog.size()), analog.data(), static_cast<int>(digital.size()),
                          digital.data());
    Refresh();
}

void CTavikActiveChannelSettingDialog::Refresh() {
    if (!HasControls())
        return;
    if (!m_document || !m_document->HasSession()) {
        ShowEmptyState();
        return;
    }
    const CTavikDoc& document = *m_document;
    // When g_bUseGraphStyle is off, both line combos are disabled and show width kEmptyLineWidth
    // and a solid line.
    const bool ownStyle = g_bUseGraphStyle != FALSE;
    EnableControls(true, ownStyle);
    // Reselects only when the choice differs or nothing is selected.
    if (m_channel.GetSelectedChannel() != document.GetActiveChannel() || m_channel.GetCurSel() == CB_ERR)
        m_channel.SelectChannel(document.GetActiveChannel());
    ShowLineWidth(ownStyle ? document.GetActiveChannelLineWidth() : kEmptyLineWidth);
    ShowLineStyle(ownStyle ? document.GetActiveChannelLineType() : PS_SOLID);
    ShowColor(document.GetActiveChannelColor());
    ShowNumber(kScale, document.GetActiveChannelKY());
    ShowNumber(kPosition, document.GetActiveChannelKSeek());
    ShowVisible(document.GetActiveChannelVisible() ? TRUE : FALSE);
    ShowNumber(kNominal, document.GetActiveChannelNominal());
}

// The line combos follow their own flag, so they can stay disabled while the rest is enabled.
void CTavikActiveChannelSettingDialog::EnableControls(bool enabled, bool lineStyleEnabled) {
    m_channel.EnableWindow(enabled);
    m_lineWidth.EnableWindow(lineStyleEnabled);
    m_lineStyle.EnableWindow(lineStyleEnabled);
    m_color.EnableWindow(enabled);
    m_visible.EnableWindow(enabled);
    for (NumberField& number : m_numbers) {
        number.edit.EnableWindow(enabled);
        number.spin.EnableWindow(enabled);
    }
}

void CTavikActiveChannelSettingDialog::ShowEmptyState() {
    EnableControls(false, false);
    m_channel.SelectChannel(0);
    ShowLineWidth(kEmptyLineWidth);
    ShowLineStyle(PS_SOLID);
    ShowColor(GetSysColor(COLOR_GRAYTEXT));
    ShowNumber(kScale, 0.0);
    ShowNumber(kPosition, 0.0);
    ShowVisible(FALSE);
    ShowNumber(kNominal, 0.0);
}

// Like the other Show helpers, writes only on a change, so a refresh with equal values leaves the
// controls untouched.
void CTavikActiveChannelSettingDialog::ShowLineWidth(int width) {
    if (m_lineWidth.GetLineWidth() != width)
        m_lineWidth.SetLineWidth(width);
}

void CTavikActiveChannelSettingDialog::ShowLineStyle(int style) {
    if (m_lineStyle.GetLineStyle() != style)
        m_lineStyle.SetLineStyle(style);
}

void CTavikActiveChannelSettingDialog::ShowColor(COLORREF color) {
    if (m_color.GetColor() != color)
        m_color.SetColor(color);
}

void CTavikActiveChannelSettingDialog::ShowVisible(BOOL visible) {
    if (m_visible.GetState() != visible)
        m_visible.SetState(visible);
}

void CTavikActiveChannelSettingDialog::ShowNumber(Field field, double value) {
    NumberField& number = m_numbers[field];
    // A field whose flags say to keep the user's text is left alone, so a refresh does not
    // overwrite typing.
    if (number.flags.KeepsUsersText() || number.edit.GetValue() == value)
        return;
    // The value is set through flags.Write; OnEditChange forwards a change only when
    // flags.IsUsers() holds.
    number.flags.Write([&] { number.edit.SetValue(value); });
}

LRESULT CTavikActiveChannelSettingDialog::OnButtonClicked(WPARAM id, LPARAM value) {
    if (!HasControls())
        return 0;
    // The control's state comes in LPARAM and goes on in WPARAM; other button ids are ignored.
    if (id == IDC_ACTIVE_CHANNEL_COLOR)
        SendToMainWindow(UM_SET_CHANNEL_COLOR, static_cast<WPARAM>(value));
    else if (id == IDC_ACTIVE_CHANNEL_VISIBLE)
        SendToMainWindow(UM_SET_CHANNEL_VISIBLE, static_cast<WPARAM>(value));
    return 0;
}

LRESULT CTavikActiveChannelSettingDialog::OnComboSelChange(WPARAM id, LPARAM) {
    if (!HasControls())
        return 0;
    if (id == IDC_ACTIVE_CHANNEL_CHOICE) {
        // The channel number goes by address and lives only until this handler returns.
        int channel = m_channel.GetSelectedChannel();
        SendToMainWindow(UM_SET_ACTIVE_CHANNEL, reinterpret_cast<WPARAM>(&channel));
    } else if (id == IDC_ACTIVE_CHANNEL_LINE_WIDTH) {
        SendToMainWindow(UM_SET_LINE_WIDTH, static_cast<WPARAM>(m_lineWidth.GetLineWidth()));
    } else if (id == IDC_ACTIVE_CHANNEL_LINE_STYLE) {
        SendToMainWindow(UM_SET_LINE_STYLE, static_cast<WPARAM>(m_lineStyle.GetLineStyle()));
    }
    return 0;
}

LRESULT CTavikActiveChannelSettingDialog::OnEditChange(WPARAM id, LPARAM) {
    if (!HasControls())
        return 0;
    for (int field = 0; field < kFieldCount; ++field) {
        if (kNumberFieldIds[field].edit != static_cast<int>(id))
            continue;
        NumberField& number = m_numbers[field];
        if (number.flags.IsUsers()) {
            double value = number.edit.GetValue();
            // Sent by address in LPARAM with WPARAM 0, unlike the combo messages, which carry
            // their values directly.
            SendToMainWindow(kNumberFieldIds[field].message, 0, reinterpret_cast<LPARAM>(&value));
        }
        return 0;
    }
    return 0;
}
