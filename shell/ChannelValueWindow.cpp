/*
 * Base of the channel value windows: it keeps the list filling the client area within fixed
 * margins, holds the window to a least outer size once the frame is known, fills and updates rows
 * through the subclass's hooks, and turns the list's selection reports into active-channel
 * requests to the main window.
 */
#include "shell/ChannelValueWindow.h"

#include "controls/KorvToolTip.h"
#include "messages/PrivateMessages.h"
#include "platform/core/MainWindow.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/TavikDoc.h"

#include <QMoveEvent>
#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>

namespace {

// The least outer size of the window, its frame included.
constexpr int kLeastOuterSide = 200;
// The list's distance from the client area's left and right, and from its top and bottom.
constexpr int kListSideMargin = 3;
constexpr int kListEndMargin = 5;

} // namespace

ChannelValueWindow::ChannelValueWindow(int templateId, int firstChannel, const char* toolTip, CWnd* parent)
    : CDialog(templateId, parent), m_firstChannel(firstChannel), m_toolTip(toolTip) {
    // Until the frame is known, the least size applies to the client alone; KeepLeastOuterSize
    // lowers it later.
    setMinimumSize(kLeastOuterSide, kLeastOuterSide);
}

const MessageMap* ChannelValueWindow::ThisMessageMap() {
    using Self = ChannelValueWindow;
    // The list's selection change arrives as a registered message; any message not listed here
    // falls back to CDialog's map.
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_LIST_CTRL_SELCHANGE, &Self::OnListSelChange>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void ChannelValueWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHANNEL_VALUE_LIST, List());
}

BOOL ChannelValueWindow::OnInitDialog() {
    CDialog::OnInitDialog();
    if (HasList()) {
        FitList();
        InitListColumns();
        SetActiveToolTip(List(), m_toolTip);
    }
    return TRUE;
}

void ChannelValueWindow::resizeEvent(QResizeEvent* event) {
    CDialog::resizeEvent(event);
    FitList();
}

void ChannelValueWindow::showEvent(QShowEvent* event) {
    CDialog::showEvent(event);
    KeepLeastOuterSize();
}

// The window manager may put the frame around the window only after it is shown, and it moves the window
// when it does.
void ChannelValueWindow::moveEvent(QMoveEvent* event) {
    CDialog::moveEvent(event);
    KeepLeastOuterSize();
}

void ChannelValueWindow::KeepLeastOuterSize() {
    // Example: a frame that adds 16 across and 39 down gives a least client size of 184 x 161; a
    // frame larger than 200 clamps that side to 0.
    const QSize frame = frameGeometry().size() - geometry().size();
    setMinimumSize(std::max(0, kLeastOuterSide - frame.width()),
                   std::max(0, kLeastOuterSide - frame.height()));
}

void ChannelValueWindow::FitList() {
    if (!HasList())
        return;
    // Example: a 300 x 200 client puts the list from (3, 5) to (297, 195).
    List().MoveWindow(
        CRect{kListSideMargin, kListEndMargin, width() - kListSideMargin, height() - kListEndMargin});
}

void ChannelValueWindow::SetDocument(CTavikDoc* document) {
    m_document = document;
    if (!HasList() || !m_document)
        return;
    List().DeleteAllItems();
    // Rows start with their values at sample 0; Refresh then selects the active channel's row.
    const int count = ChannelCount(*m_document);
    for (int row = 0; row < count; ++row)
        AddChannelRow(*m_document, m_firstChannel + row, 0.0);
    Refresh();
}

void ChannelValueWindow::Refresh() {
    if (!HasList() || !m_document)
        return;
    CKorvListCtrl& list = List();
    // Example: active channel 9 in a window starting at channel 8 is row 1; a channel below 8
    // gives a negative row and clears the selection.
    const int row = m_document->GetActiveChannel() - m_firstChannel;
    if (row >= 0 && row < ChannelCount(*m_document)) {
        if (!list.GetItemState(row, LVIS_SELECTED))
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        return;
    }
    // Taken back by the program, which the list never reports: the active channel stays where it is.
    for (int selected = list.GetNextItem(-1, LVNI_SELECTED); selected >= 0;
         selected = list.GetNextItem(selected, LVNI_SELECTED))
        list.SetItemState(selected, 0, LVIS_SELECTED);
}

void ChannelValueWindow::ShowValuesAt(double sample) {
    if (!HasList() || !m_document)
        return;
    // Also capped by the list's rows, so a session that gained channels since SetDocument never
    // writes past the list.
    const int count = std::min(ChannelCount(*m_document), List().GetItemCount());
    for (int row = 0; row < count; ++row)
        UpdateChannelRow(*m_document, row, m_firstChannel + row, sample);
}

LRESULT ChannelValueWindow::OnListSelChange(WPARAM, LPARAM row) {
    if (!HasList() || row < 0)
        return 0;
    int channel = m_firstChannel + static_cast<int>(row);
    // The main window receives the address of the channel number, not the number itself.
    SendToMainWindow(UM_SET_ACTIVE_CHANNEL, reinterpret_cast<WPARAM>(&channel));
    return 0;
}
