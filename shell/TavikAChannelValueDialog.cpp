/*
 * Fills the analog values window's list: the base window asks for the channel count, then adds or
 * updates one row per channel with its name, units, value at the given sample and colour.
 */
#include "shell/TavikAChannelValueDialog.h"

#include "resources/dialogs/DialogIds.h"
#include "session/document/TavikDoc.h"

CTavikAChannelValueDialog::CTavikAChannelValueDialog(CWnd* parent)
    : ChannelValueWindow(IDD_ANALOG_VALUES_WINDOW, 0, "Значения аналоговых каналов", parent) {}

int CTavikAChannelValueDialog::ChannelCount(const CTavikDoc& document) const {
    return document.GetAnalogChannelCount();
}

void CTavikAChannelValueDialog::AddChannelRow(const CTavikDoc& document, int channel, double sample) {
    m_list.AddChannel(document.GetChannelName(channel), document.GetChannelUnit(channel),
                      document.GetChannelValue(channel, sample), document.GetChannelColor(channel));
}

// Rewrites a row in place with the same four fields AddChannelRow sets; row and channel are given
// apart, so they need not be equal.
void CTavikAChannelValueDialog::UpdateChannelRow(const CTavikDoc& document, int row, int channel,
                                                 double sample) {
    m_list.UpdateChannel(row, document.GetChannelName(channel), document.GetChannelUnit(channel),
                         document.GetChannelValue(channel, sample), document.GetChannelColor(channel));
}
