/*
 * Binds tool bar 3's seven controls, gives them their items, tips and the scale step, and shows
 * either the open session's active channel or an empty, disabled bar. SetDocument fills the
 * channel list and then calls Refresh, which picks ShowActiveChannel or ShowEmpty. Those two write
 * through the Show helpers, and each helper writes its control only when the shown value differs.
 * The user's changes arrive as registered button, combo box and edit messages and leave as
 * UM_SET_* messages to the main window. m_scaleUpdate tells the bar's own scale writes apart from
 * typing.
 */
#include "shell/TavikToolBar3.h"

#include "messages/PrivateMessages.h"
#include "platform/core/MainWindow.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"

#include <string>
#include <vector>

namespace {

// Each spin step moves the vertical scale by 0.01.
constexpr double kScaleStep = 0.01;
// What the width and style combo boxes show when the curves are drawn in the program's own style: one
// pixel, solid.
constexpr int kPlainWidth = 1;
constexpr int kPlainStyle = 0;

// Works for any control whose SetToolTip takes a pointer to a std::string; the tip is first copied
// into a local string.
template <typename Control>
void SetTip(Control& control, const char* tip) {
    const std::string text = tip;
    control.SetToolTip(&text, TRUE);
}

} // namespace

CTavikToolBar3::CTavikToolBar3() : CTavikDialogBar(IDD_TOOL_BAR3) {}

const MessageMap* CTavikToolBar3::ThisMessageMap() {
    using Self = CTavikToolBar3;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
        OnRegisteredMessage<&UWM_KORV_COMBO_BOX_SELCHANGE, &Self::OnComboSelChange>(),
        OnRegisteredMessage<&UWM_KORV_EDIT_CHANGE, &Self::OnEditChange>(),
    };
    static constexpr MessageMap kMap{&CTavikDialogBar::ThisMessageMap, kEntries};
    return &kMap;
}

void CTavikToolBar3::DoDataExchange(CDataExchange* pDX) {
    CTavikDialogBar::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TB_ACTIVE_CHANNEL, m_channel);
    DDX_Control(pDX, IDC_TB_LINE_WIDTH, m_lineWidth);
    DDX_Control(pDX, IDC_TB_LINE_STYLE, m_lineStyle);
    DDX_Control(pDX, IDC_TB_CHANNEL_COLOR, m_color);
    DDX_Control(pDX, IDC_TB_CHANNEL_SCALE, m_scale);
    DDX_Control(pDX, IDC_TB_CHANNEL_SCALE_SPIN, m_scaleSpin);
    DDX_Control(pDX, IDC_TB_CHANNEL_VISIBLE, m_visible);
}

bool CTavikToolBar3::CanAct() const {
    // False while any one of the seven controls has no window. Init, the refreshes and every
    // handler then do nothing.
    return HaveWindows(
        {&m_channel, &m_lineWidth, &m_lineStyle, &m_color, &m_scale, &m_scaleSpin, &m_visible});
}

// A wheel over a combo box the user is not working with scrolls nothing away: it would change the active
// channel or its look unnoticed.
void CTavikToolBar3::OnDialogBarInit() {
    if (!CanAct())
        return;
    // The width and style lists get their items here, before anything selects a width or style in
    // them.
    m_lineWidth.InitItems();
    m_lineStyle.InitItems();
    for (CComboBox* combo : std::initializer_list<CComboBox*>{&m_channel, &m_lineWidth, &m_lineStyle})
        combo->SetWheelOnlyWhileFocused(true);
    m_scale.SetStep(kScaleStep);
    // Couples the spin to the edit, so the spin's steps change the edit's value by kScaleStep.
    m_scale.SetSpin(&m_scaleSpin);
    m_visible.SetIconResource(618);
    SetTip(m_channel, "Активный канал");
    SetTip(m_lineWidth, "Толщина линии графика активного канала");
    SetTip(m_lineStyle, "Тип линии графика активного канала");
    SetTip(m_color, "Цвет графика активного канала");
    SetTip(m_visible, "Включить/Отключить отображение графика активного канала");
    SetTip(m_scale, "Масштаб графика активного канала по оси Y");
    // The bar starts empty and disabled; SetDocument later shows the real channel.
    ShowEmpty();
    Invalidate();
}

void CTavikToolBar3::SetDocument(CTavikDoc* document) {
    m_document = document;
    if (!CanAct() || !m_document)
        return;
    const int analogCount = m_document->GetAnalogChannelCount();
    const int digitalCount = m_document->GetDigitalChannelCount();
    // Analog names come from channels 0 to analogCount - 1.
    std::vector<std::string> analogNames;
    for (int channel = 0; channel < analogCount; ++channel)
        analogNames.push_back(m_document->GetChannelName(channel));
    // Digital names come from channels kAnalogSlots onward, so the combo box gets two separate
    // lists, each with its own count.
    std::vector<std::string> digitalNames;
    for (int channel = kAnalogSlots; channel < kAnalogSlots + digitalCount; ++channel)
        digitalNames.push_back(m_document->GetChannelName(channel));
    // The name vectors live until the end of this function, so the pointers given here stay valid
    // for the whole call.
    m_channel.SetChannels(analogCount, analogNames.data(), digitalCount, digitalNames.data());
    // The closed face shows the longest name whole.
    GrowToContents();
    // Refresh then selects the active channel in the freshly filled list, or shows the empty bar.
    Refresh();
}

void CTavikToolBar3::Refresh() {
    if (!CanAct() || !m_document)
        return;
    if (m_document->HasSession())
        ShowActiveChannel(*m_document);
    else
        ShowEmpty();
}

void CTavikToolBar3::ShowEmpty() {
    // Without a session every control is disabled, the channel combo box included.
    EnableControls(FALSE, FALSE, FALSE);
    // Channel 0 stands for none here; ShowChannel still selects it if the list has no selected
    // row.
    ShowChannel(0);
    ShowLook(kPlainWidth, kPlainStyle);
    // Grey text colour stands for no colour on the colour button.
    ShowColor(GetSysColor(COLOR_GRAYTEXT));
    // A scale of 0.0 stands for no scale. ShowScale still skips the write while the user's text is
    // being kept.
    ShowScale(0.0);
    ShowVisible(FALSE);
}

void CTavikToolBar3::ShowActiveChannel(const CTavikDoc& document) {
    // With g_bUseGraphStyle off, the curves use the program's own style. The width and style boxes
    // are then disabled and show one solid pixel, not the channel's own look.
    const BOOL ownStyle = g_bUseGraphStyle ? TRUE : FALSE;
    // The channel combo box and the curve controls are always enabled with a session; only the
    // look boxes depend on ownStyle.
    EnableControls(TRUE, ownStyle, TRUE);
    ShowChannel(document.GetActiveChannel());
    if (ownStyle)
        ShowLook(document.GetActiveChannelLineWidth(), document.GetActiveChannelLineType());
    else
        ShowLook(kPlainWidth, kPlainStyle);
    ShowColor(document.GetActiveChannelColor());
    ShowScale(document.GetActiveChannelKY());
    ShowVisible(document.GetActiveChannelVisible() != 0 ? TRUE : FALSE);
}

void CTavikToolBar3::EnableControls(BOOL channel, BOOL look, BOOL curve) {
    m_channel.EnableWindow(channel);
    m_lineWidth.EnableWindow(look);
    m_lineStyle.EnableWindow(look);
    m_color.EnableWindow(curve);
    m_scale.EnableWindow(curve);
    m_scaleSpin.EnableWindow(curve);
    m_visible.EnableWindow(curve);
}

// Each show changes its control only when it shows something else; a program change reports nothing.
void CTavikToolBar3::ShowChannel(int channel) {
    // A list without a selected row answers channel 0 too.
    if (m_channel.GetCurSel() < 0 || m_channel.GetSelectedChannel() != channel)
        m_channel.SelectChannel(channel);
}

void CTavikToolBar3::ShowLook(int width, int style) {
    if (m_lineWidth.GetLineWidth() != width)
        m_lineWidth.SetLineWidth(width);
    if (m_lineStyle.GetLineStyle() != style)
        m_lineStyle.SetLineStyle(style);
}

void CTavikToolBar3::ShowColor(COLORREF color) {
    if (m_color.GetColor() != color)
        m_color.SetColor(color);
}

// The echo of the user's own change leaves the text as typed.
void CTavikToolBar3::ShowScale(double scale) {
    // Skips the write while the user's text is being kept, or when the edit already holds this
    // value. The comparison is an exact double comparison, so a value differing only in its last
    // bits is written again.
    if (m_scaleUpdate.KeepsUsersText() || m_scale.GetValue() == scale)
        return;
    // The write runs inside m_scaleUpdate, so the edit change it raises is marked as the bar's own
    // and OnEditChange sends nothing.
    m_scaleUpdate.Write([&] { m_scale.SetValue(scale); });
}

void CTavikToolBar3::ShowVisible(BOOL visible) {
    if (m_visible.GetState() != visible)
        m_visible.SetState(visible);
}

LRESULT CTavikToolBar3::OnButtonClicked(WPARAM id, LPARAM value) {
    if (!CanAct())
        return 0;
    // The colour button reports its colour in LPARAM, and it goes on unchanged as WPARAM. Any
    // nonzero visibility value becomes 1.
    if (id == IDC_TB_CHANNEL_COLOR)
        SendToMainWindow(UM_SET_CHANNEL_COLOR, static_cast<WPARAM>(value));
    else if (id == IDC_TB_CHANNEL_VISIBLE)
        SendToMainWindow(UM_SET_CHANNEL_VISIBLE, value != 0 ? 1 : 0);
    return 0;
}

LRESULT CTavikToolBar3::OnComboSelChange(WPARAM id, LPARAM) {
    if (!CanAct())
        return 0;
    if (id == IDC_TB_ACTIVE_CHANNEL) {
        // The channel travels as the address of a local variable, so it is valid only while this
        // call runs.
        int channel = m_channel.GetSelectedChannel();
        SendToMainWindow(UM_SET_ACTIVE_CHANNEL, reinterpret_cast<WPARAM>(&channel));
    } else if (id == IDC_TB_LINE_WIDTH) {
        SendToMainWindow(UM_SET_LINE_WIDTH, static_cast<WPARAM>(m_lineWidth.GetLineWidth()));
    } else if (id == IDC_TB_LINE_STYLE) {
        SendToMainWindow(UM_SET_LINE_STYLE, static_cast<WPARAM>(m_lineStyle.GetLineStyle()));
    }
    return 0;
}

LRESULT CTavikToolBar3::OnEditChange(WPARAM id, LPARAM) {
    // Only the user's typing in the scale edit goes out. The bar's own writes, and changes from
    // any other edit, are dropped.
    if (id != IDC_TB_CHANNEL_SCALE || !CanAct() || !m_scaleUpdate.IsUsers())
        return 0;
    double scale = m_scale.GetValue();
    // The scale travels in LPARAM as the address of a local double, with WPARAM left at 0.
    SendToMainWindow(UM_SET_CHANNEL_SCALE, 0, reinterpret_cast<LPARAM>(&scale));
    return 0;
}
