/*
 * Builds the channel-choosing dialog around one list. The constructor keeps the caller's channel
 * arrays and sets the resize limits. OnInitDialog hands the arrays to the list once DoDataExchange
 * has bound it, then places the list; every later resize places it again. The list's first
 * selection change records the picked channel and closes the dialog, so nothing else needs to read
 * the list afterwards.
 */
#include "tools/SelectActiveChannelDialog.h"

#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"

#include <QResizeEvent>

namespace {

// The smallest size the user can give the dialog.
constexpr int kMinimumWidth = 200;
constexpr int kMinimumHeight = 100;
// The list sits one pixel in from the top-left corner and is that much narrower and this much lower than the
// client area, which leaves a strip below it for the size grip.
constexpr int kListOffset = 1;
constexpr int kListNarrower = 2;
constexpr int kListLower = 15;

} // namespace

SelectActiveChannelDialog::SelectActiveChannelDialog(int analogCount, const int* analogChannels,
                                                     const std::string* analogNames, int digitalCount,
                                                     const int* digitalChannels,
                                                     const std::string* digitalNames, CWnd* parent)
    : CDialog(IDD_SELECT_ACTIVE_CHANNEL_DIALOG, parent), m_analogCount(analogCount),
      m_analogChannels(analogChannels), m_analogNames(analogNames), m_digitalCount(digitalCount),
      m_digitalChannels(digitalChannels), m_digitalNames(digitalNames) {
    // The frame and the size grip cannot shrink the dialog below 200 x 100.
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setSizeGripEnabled(true);
}

const MessageMap* SelectActiveChannelDialog::ThisMessageMap() {
    using Self = SelectActiveChannelDialog;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_LIST_BOX_SELCHANGE, &Self::OnListSelChange>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void SelectActiveChannelDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ACTIVE_CHANNEL_LIST, m_list);
}

BOOL SelectActiveChannelDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // Without a bound list the dialog opens empty and its selection message never arrives.
    if (m_list.HasWindow()) {
        m_list.SetChannels(m_analogCount, m_analogChannels, m_analogNames, m_digitalCount, m_digitalChannels,
                           m_digitalNames);
        PlaceList();
    }
    return TRUE;
}

void SelectActiveChannelDialog::resizeEvent(QResizeEvent* event) {
    CDialog::resizeEvent(event);
    PlaceList();
}

void SelectActiveChannelDialog::PlaceList() {
    if (!m_list.HasWindow())
        return;
    const int left = kListOffset;
    const int top = kListOffset;
    // The rectangle comes from the dialog's own width and height; a 300 x 200 dialog gives {1, 1,
    // 299, 186}, a list 298 wide and 185 high.
    m_list.MoveWindow(CRect{left, top, left + width() - kListNarrower, top + height() - kListLower});
    update();
}

LRESULT SelectActiveChannelDialog::OnListSelChange(WPARAM, LPARAM) {
    // Any selection change ends the dialog, so the first pick is final and GetSelectedChannel
    // reads it after IDOK.
    m_selectedChannel = m_list.GetSelectedChannel();
    EndDialog(IDOK);
    return 0;
}
