/*
 * The same channel chooser as CKorvChannelComboBox, built on the flat combo box. Filling,
 * selecting and drawing go to m_rows, and only a selection change is intercepted, so that a header
 * is stepped over before the window is told.
 */
#include "controls/KorvChannelFlatComboBox.h"

#include "controls/KorvChannelGroups.h"
#include "controls/KorvNotify.h"
#include "platform/core/OwnerDraw.h"
#include "platform/core/RegisteredMessages.h"

void CKorvChannelFlatComboBox::SetChannels(int analogCount, const std::string* analogNames, int digitalCount,
                                           const std::string* digitalNames) {
    m_rows.SetChannels(*this, analogCount, analogNames, digitalCount, digitalNames);
}

BOOL CKorvChannelFlatComboBox::SelectChannel(int channel) {
    return m_rows.SelectChannel(*this, channel);
}

int CKorvChannelFlatComboBox::GetSelectedChannel() const {
    return m_rows.SelectedChannel(*this);
}

void CKorvChannelFlatComboBox::DrawItem(DRAWITEMSTRUCT* item) {
    // A null draw request is ignored.
    if (item)
        m_rows.DrawItem(*item);
}

const MessageMap* CKorvChannelFlatComboBox::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvFlatComboBox::ThisMessageMap, {}};
    return &kMap;
}

BOOL CKorvChannelFlatComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (!IsSelChange(message, wParam))
        return CKorvFlatComboBox::OnChildNotify(message, wParam, lParam, result);
    // Other notifications go to CKorvFlatComboBox. A selection change never reaches it, and the
    // window is told of the change only when StepOverHeader returns true.
    if (m_rows.StepOverHeader(*this))
        NotifyParentOf(*this, UWM_KORV_COMBO_BOX_SELCHANGE);
    return TRUE;
}

int CKorvChannelFlatComboBox::GetItemWidth(int index) const {
    return index < 0 || index >= GetCount() ? 0 : ChannelRowWidth(*this, GetItemData(index));
}
