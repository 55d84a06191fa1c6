/*
 * Drives tool bar 2's three toggle buttons. OnDialogBarInit gives them their icons and tips, shows
 * the ruler mode from g_bRealVRule, and leaves both channel toggles released and disabled until
 * SetDocument judges them by the document's channels. A click sends the button's new state to the
 * main window, and the bar itself changes nothing in the graph. The bar reads the state back
 * later: the ruler in Refresh, and the channel toggles at the next SetDocument.
 */
#include "shell/TavikToolBar2.h"

#include "messages/PrivateMessages.h"
#include "platform/core/MainWindow.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"

#include <string>

namespace {

// Gives a toggle its icon resource and its tip; the tip is copied into a local std::string because
// SetToolTip takes a pointer to one.
void SetLook(CKorvFlatSICButton& button, UINT icon, const char* tip) {
    button.SetIconResource(icon);
    const std::string text = tip;
    button.SetToolTip(&text, TRUE);
}

// The toggle of a group of channels: enabled, and pressed when every channel of the group is hidden; for a
// group without channels released and disabled.
void ShowGroup(CKorvFlatSICButton& button, const CTavikDoc& document, int first, int count) {
    bool allHidden = true;
    // Any visible channel makes the answer false. With count 0 the loop does not run and allHidden
    // stays true, so the count test below is what releases that button.
    for (int channel = first; channel < first + count; ++channel)
        allHidden = allHidden && document.GetChannelVisible(channel) == 0;
    button.EnableWindow(count > 0 ? TRUE : FALSE);
    button.SetState(count > 0 && allHidden ? TRUE : FALSE);
}

} // namespace

CTavikToolBar2::CTavikToolBar2() : CTavikDialogBar(IDD_TOOL_BAR2) {}

const MessageMap* CTavikToolBar2::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &CTavikToolBar2::OnButtonClicked>(),
    };
    static constexpr MessageMap kMap{&CTavikDialogBar::ThisMessageMap, kEntries};
    return &kMap;
}

void CTavikToolBar2::DoDataExchange(CDataExchange* pDX) {
    CTavikDialogBar::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TB_PERCENT_RULER, m_percentRuler);
    DDX_Control(pDX, IDC_TB_HIDE_ANALOG, m_hideAnalog);
    DDX_Control(pDX, IDC_TB_HIDE_DIGITAL, m_hideDigital);
}

void CTavikToolBar2::OnDialogBarInit() {
    if (!CanAct())
        return;
    SetLook(m_percentRuler, 615, "Режим шкалы значений");
    SetLook(m_hideAnalog, 616, "Включить/Отключить отображение графиков аналоговых каналов");
    SetLook(m_hideDigital, 617, "Включить/Отключить отображение графиков цифровых каналов");
    ShowRulerMode();
    // Without a document nobody knows the channels, so both channel toggles stay released and
    // disabled until SetDocument.
    for (CKorvFlatSICButton* button : {&m_hideAnalog, &m_hideDigital}) {
        button->SetState(FALSE);
        button->EnableWindow(FALSE);
    }
    Invalidate();
}

void CTavikToolBar2::SetDocument(CTavikDoc* document) {
    m_document = document;
    if (!CanAct() || !m_document)
        return;
    ShowGroup(m_hideAnalog, *m_document, 0, m_document->GetAnalogChannelCount());
    // Digital channels are numbered from kAnalogSlots, whatever the analog count is. With 3 analog
    // and 4 digital channels, this reads channels kAnalogSlots to kAnalogSlots + 3.
    ShowGroup(m_hideDigital, *m_document, kAnalogSlots, m_document->GetDigitalChannelCount());
    ShowRulerMode();
}

void CTavikToolBar2::Refresh() {
    if (CanAct() && m_document)
        ShowRulerMode();
}

void CTavikToolBar2::ShowRulerMode() {
    // The toggle is pressed for the percent ruler, which is when g_bRealVRule is not set.
    m_percentRuler.SetState(g_bRealVRule ? FALSE : TRUE);
}

// A pressed channel toggle hides its curves.
LRESULT CTavikToolBar2::OnButtonClicked(WPARAM id, LPARAM state) {
    if (!CanAct())
        return 0;
    // Any nonzero state counts as pressed, so the messages below carry only 0 or 1.
    const WPARAM pressed = state != 0 ? 1 : 0;
    // The ruler message carries the pressed state as it is. The channel messages carry its
    // opposite, 1 to show and 0 to hide, so pressing the analog toggle sends
    // UM_SHOW_ANALOG_CHANNELS with 0.
    if (id == IDC_TB_PERCENT_RULER)
        SendToMainWindow(UM_SET_VALUE_RULER_MODE, pressed);
    else if (id == IDC_TB_HIDE_ANALOG)
        SendToMainWindow(UM_SHOW_ANALOG_CHANNELS, 1 - pressed);
    else if (id == IDC_TB_HIDE_DIGITAL)
        SendToMainWindow(UM_SHOW_DIGITAL_CHANNELS, 1 - pressed);
    return 0;
}
