/*
 * Wraps the shared KorvChannelRows logic in a standard combo box: filling, selecting, reading the
 * channel and drawing all go to m_rows. This class itself only intercepts the selection change, so
 * that a header is stepped over first.
 */
#include "controls/KorvChannelComboBox.h"

#include "controls/KorvChannelGroups.h"
#include "controls/KorvNotify.h"
#include "platform/core/OwnerDraw.h"
#include "platform/core/RegisteredMessages.h"

void CKorvChannelComboBox::SetChannels(int analogCount, const std::string* analogNames, int digitalCount,
                                       const std::string* digitalNames) {
    m_rows.SetChannels(*this, analogCount, analogNames, digitalCount, digitalNames);
}

BOOL CKorvChannelComboBox::SelectChannel(int channel) {
    return m_rows.SelectChannel(*this, channel);
}

int CKorvChannelComboBox::GetSelectedChannel() const {
    return m_rows.SelectedChannel(*this);
}

void CKorvChannelComboBox::DrawItem(DRAWITEMSTRUCT* item) {
    if (item)
        m_rows.DrawItem(*item);
}

const MessageMap* CKorvChannelComboBox::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvComboBox::ThisMessageMap, {}};
    return &kMap;
}

BOOL CKorvChannelComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (!IsSelChange(message, wParam))
        return CKorvComboBox::OnChildNotify(message, wParam, lParam, result);
    // The window is notified only when StepOverHeader returns true. TRUE is returned either way,
    // so the base class's handling is skipped.
    if (m_rows.StepOverHeader(*this))
        NotifyParentOf(*this, UWM_KORV_COMBO_BOX_SELCHANGE);
    return TRUE;
}

int CKorvChannelComboBox::GetItemWidth(int index) const {
    // An index outside the list measures 0 instead of reading item data.
    return index < 0 || index >= GetCount() ? 0 : ChannelRowWidth(*this, GetItemData(index));
}
