/*
 * Fills the digital channel values window. The shared value window asks this class for the channel
 * count and for each row. Each row's name, colour and value at the given sample are read from the
 * document on every call.
 */
#include "shell/TavikBChannelValueDialog.h"

#include "resources/dialogs/DialogIds.h"
#include "session/document/TavikDoc.h"
#include "session/file/SessionFileFormat.h"

CTavikBChannelValueDialog::CTavikBChannelValueDialog(CWnd* parent)
    : ChannelValueWindow(IDD_DIGITAL_VALUES_WINDOW, kAnalogSlots, "Значения цифровых каналов", parent) {}

int CTavikBChannelValueDialog::ChannelCount(const CTavikDoc& document) const {
    return document.GetDigitalChannelCount();
}

void CTavikBChannelValueDialog::AddChannelRow(const CTavikDoc& document, int channel, double sample) {
    m_list.AddChannel(document.GetChannelName(channel), document.GetChannelValue(channel, sample),
                      document.GetChannelColor(channel));
}

// An update rewrites a row's name, value and colour together, so a renamed or recoloured channel
// shows its change the next time the rows are refreshed.
void CTavikBChannelValueDialog::UpdateChannelRow(const CTavikDoc& document, int row, int channel,
                                                 double sample) {
    m_list.UpdateChannel(row, document.GetChannelName(channel), document.GetChannelValue(channel, sample),
                         document.GetChannelColor(channel));
}
