/*
 * Shows one page per calculated-channel type. A layout chosen by type supplies the template, the
 * channel combos and number fields with their ids, accessors, decimals, step and tooltip, and only
 * as many controls as the layout lists are bound. SetChannel must be called before the window is
 * created, because OnInitDialog fills the combos with the analog channel names and the edits with
 * the field values. User changes go straight into the document and are announced to the parent or
 * owner by two sent messages. Leaving a number edit puts back the stored value if the edit shows
 * something else.
 */
#include "tools/CalcChannelPage.h"

#include "controls/KorvComboBox.h"
#include "controls/KorvFREditWithSpin.h"
#include "controls/KorvOwnUpdate.h"
#include "controls/KorvSpinButtonCtrl.h"
#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/TavikDoc.h"
#include "tools/CalcChannelPageLayout.h"

#include <array>
#include <cstddef>

// The controls of the page's layout, in its order: its channel combos first, then its numbers; the members
// beyond the layout's count stay without windows. The own-update flag marks the page's own writes into the
// edits, which are shown and not stored.
struct CCalcChannelPage::Controls {
    // Looks up the layout once, from the type, and holds it by reference.
    explicit Controls(int type) : Layout(CalcPageLayoutOf(type)) {}

    const CalcPageLayout& Layout;
    std::array<CKorvComboBox, 2> Combos;
    std::array<CKorvFREditWithSpin, 5> Edits;
    std::array<CKorvSpinButtonCtrl, 5> Spins;
    KorvOwnUpdate OwnUpdate;

    bool AllCreated() const {
        // Checks only the first Channels.size() combos and the first Numbers.size() edit and spin
        // pairs; the array entries beyond those are never bound, so they are not required.
        for (std::size_t index = 0; index < Layout.Channels.size(); ++index) {
            if (!Combos[index].HasWindow())
                return false;
        }
        for (std::size_t index = 0; index < Layout.Numbers.size(); ++index) {
            if (!Edits[index].HasWindow() || !Spins[index].HasWindow())
                return false;
        }
        return true;
    }
};

CCalcChannelPage::CCalcChannelPage(int type, CWnd* parent)
    : CDialog(TemplateOf(type), parent), m_type(type), m_controls(std::make_unique<Controls>(type)) {}

CCalcChannelPage::~CCalcChannelPage() {
    m_channelIndex = 0;
    m_document = nullptr;
}

int CCalcChannelPage::TemplateOf(int type) {
    return CalcPageLayoutOf(type).TemplateId;
}

void CCalcChannelPage::SetChannel(int index, CTavikDoc* document) {
    m_channelIndex = index;
    m_document = document;
}

BOOL CCalcChannelPage::IsChannelSet() const {
    // The slot must lie in 0 to kCalcChannelSlots minus 1 and a document must be set; for example,
    // index kCalcChannelSlots fails.
    return m_channelIndex >= 0 && m_channelIndex < kCalcChannelSlots && m_document ? TRUE : FALSE;
}

const MessageMap* CCalcChannelPage::ThisMessageMap() {
    using Self = CCalcChannelPage;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_COMBO_BOX_SELCHANGE, &Self::OnComboSelChange>(),
        OnRegisteredMessage<&UWM_KORV_EDIT_CHANGE, &Self::OnEditChange>(),
        OnControlNotification<EN_KILLFOCUS, IDC_CALC_PAGE_NUMBER1, &Self::OnNumberLeft>(),
        OnControlNotification<EN_KILLFOCUS, IDC_CALC_PAGE_NUMBER2, &Self::OnNumberLeft>(),
        OnControlNotification<EN_KILLFOCUS, IDC_CALC_PAGE_NUMBER3, &Self::OnNumberLeft>(),
        OnControlNotification<EN_KILLFOCUS, IDC_CALC_PAGE_NUMBER4, &Self::OnNumberLeft>(),
        OnControlNotification<EN_KILLFOCUS, IDC_CALC_PAGE_GAIN, &Self::OnNumberLeft>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CCalcChannelPage::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    Controls& controls = *m_controls;
    for (std::size_t index = 0; index < controls.Layout.Channels.size(); ++index)
        DDX_Control(pDX, controls.Layout.Channels[index].ComboId, controls.Combos[index]);
    for (std::size_t index = 0; index < controls.Layout.Numbers.size(); ++index) {
        DDX_Control(pDX, controls.Layout.Numbers[index].EditId, controls.Edits[index]);
        DDX_Control(pDX, controls.Layout.Numbers[index].SpinId, controls.Spins[index]);
    }
}

BOOL CCalcChannelPage::OnInitDialog() {
    CDialog::OnInitDialog();
    Controls& controls = *m_controls;
    if (!IsChannelSet() || !controls.AllCreated())
        return FALSE;
    const int analogCount = m_document->GetAnalogChannelCount();
    for (std::size_t index = 0; index < controls.Layout.Channels.size(); ++index) {
        const CalcPageChannelField& field = controls.Layout.Channels[index];
        CKorvComboBox& combo = controls.Combos[index];
        combo.ResetContent();
        for (int channel = 0; channel < analogCount; ++channel)
            combo.AddString(m_document->GetChannelName(channel));
        // Selects the channel the field's getter returns for this slot. The combo was filled from
        // channel 0 upward, so its positions are channel indexes.
        combo.SetCurSel((m_document->*field.Get)(m_channelIndex));
        SetActiveToolTip(combo, field.ToolTip);
    }
    for (std::size_t index = 0; index < controls.Layout.Numbers.size(); ++index) {
        const CalcPageNumberField& field = controls.Layout.Numbers[index];
        CKorvFREditWithSpin& edit = controls.Edits[index];
        edit.SetDecimals(field.Decimals);
        edit.SetStep(field.Step);
        const double shown = field.Show(*m_document, m_channelIndex);
        // Written inside OwnUpdate so that OnEditChange skips it and does not store the shown
        // value back.
        controls.OwnUpdate.Write([&] { edit.SetValue(shown); });
        SetActiveToolTip(edit, field.ToolTip);
    }
    return TRUE;
}

LRESULT CCalcChannelPage::OnComboSelChange(WPARAM id, LPARAM) {
    Controls& controls = *m_controls;
    if (!IsChannelSet() || !controls.AllCreated())
        return 0;
    for (std::size_t index = 0; index < controls.Layout.Channels.size(); ++index) {
        const CalcPageChannelField& field = controls.Layout.Channels[index];
        // Finds the field whose combo sent the message; an id that is not on this page falls
        // through and returns 0.
        if (field.ComboId != static_cast<int>(id))
            continue;
        const int channel = controls.Combos[index].GetCurSel();
        // With no selection, nothing is stored or announced.
        if (channel < 0)
            return 0;
        (m_document->*field.Set)(m_channelIndex, channel);
        // Both messages are sent, not posted, so the parent handles the data change, then the view
        // change, before this returns.
        NotifyDataChanged();
        NotifyViewChanged();
        return 0;
    }
    return 0;
}

// The page's own filling of an edit shows the field; only the user's changes are stored.
LRESULT CCalcChannelPage::OnEditChange(WPARAM id, LPARAM) {
    Controls& controls = *m_controls;
    if (controls.OwnUpdate.IsOwn() || !IsChannelSet() || !controls.AllCreated())
        return 0;
    for (std::size_t index = 0; index < controls.Layout.Numbers.size(); ++index) {
        const CalcPageNumberField& field = controls.Layout.Numbers[index];
        if (field.EditId != static_cast<int>(id))
            continue;
        // Stores the edit's value on every change message from the user, so the document follows
        // the edit while it is typed in.
        field.Store(*m_document, m_channelIndex, controls.Edits[index].GetValue());
        NotifyDataChanged();
        NotifyViewChanged();
        return 0;
    }
    return 0;
}

// Every other number of the page showed its field when it was left, so only the edit left now can show
// another value.
void CCalcChannelPage::OnNumberLeft() {
    Controls& controls = *m_controls;
    if (!IsChannelSet() || !controls.AllCreated())
        return;
    for (std::size_t index = 0; index < controls.Layout.Numbers.size(); ++index) {
        CKorvFREditWithSpin& edit = controls.Edits[index];
        // Compares against the field's shown form, so an edit whose text no longer matches the
        // document is rewritten to the stored value.
        const double stored = controls.Layout.Numbers[index].Show(*m_document, m_channelIndex);
        if (!edit.ShowsValue(stored))
            controls.OwnUpdate.Write([&] { edit.SetValue(stored); });
    }
}

void CCalcChannelPage::NotifyDataChanged() {
    // Nothing is sent when the page has neither a parent nor an owner.
    if (CWnd* target = GetParentOrOwner())
        target->SendMessage(UWM_UPDATE_CALC_CHANNEL_DATA, 0, 0);
}

void CCalcChannelPage::NotifyViewChanged() {
    if (CWnd* target = GetParentOrOwner())
        target->SendMessage(UWM_UPDATE_CALC_CHANNEL_VIEW, 0, 0);
}
