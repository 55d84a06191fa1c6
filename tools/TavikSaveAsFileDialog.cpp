/*
 * Adds a side strip to the save dialog holding two radio buttons and a preview of the caller's
 * session, with the whole session checked at first. The strip is built on the first run only. Each
 * radio click arrives as a registered message and passes through FollowCheckedRadio, which copies
 * the checked radio into m_fragment and switches the preview between whole recording and visible
 * range. IsFragment therefore reports the last choice after the run. FilesSavedAs gives the
 * overwrite prompt the files of the pair that a name stands for.
 */
#include "tools/TavikSaveAsFileDialog.h"

#include "platform/core/RegisteredMessages.h"
#include "session/file/SessionPairNames.h"

namespace {

constexpr int kStripWidth = 200;
// The preview stands in the strip up to this far from its right edge. The radios' captions take the whole
// width: the desktop's substitute for Arial is wider than Arial itself.
constexpr int kStripMargin = 20;
// Rectangles are in the strip's own coordinates: the preview is 180 wide (200 less the margin) and
// 104 high (150 to 254).
constexpr CRect kWholeSessionRect{0, 60, kStripWidth, 80};
constexpr CRect kFragmentRect{0, 100, kStripWidth, 120};
constexpr CRect kPreviewRect{0, 150, kStripWidth - kStripMargin, 254};
constexpr int kFontHeight = 14;

} // namespace

// The overwrite prompt asks about the files that FilesSavedAs returns for the chosen name.
CTavikSaveAsFileDialog::CTavikSaveAsFileDialog(CSessionData* session)
    : CFileDialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  "TAVIK Files (*.gv)|*.gv||"),
      m_session(session) {
    m_font.CreateFont(kFontHeight, 0, FW_NORMAL, "Arial");
}

const MessageMap* CTavikSaveAsFileDialog::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &CTavikSaveAsFileDialog::OnButtonClicked>(),
    };
    static constexpr MessageMap kMap{&CFileDialog::ThisMessageMap, kEntries};
    return &kMap;
}

BOOL CTavikSaveAsFileDialog::OnInitDialog() {
    CFileDialog::OnInitDialog();
    SidePanel().setFixedWidth(kStripWidth);
    // The controls are made only once; a second run keeps the radios, their check and the session,
    // and the call below only brings m_fragment and the preview mode back in line.
    if (!m_wholeSession.HasWindow()) {
        const std::string_view whole = "Сохранить всю сессию";
        const std::string_view fragment = "Сохранить фрагмент сессии";
        // WS_GROUP on the first radio opens the group, so the arrow keys move between the two
        // automatic radios.
        m_wholeSession.CreateControl(SidePanel(), IDC_WHOLE_SESSION,
                                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON,
                                     kWholeSessionRect, &whole);
        m_fragmentOnly.CreateControl(SidePanel(), IDC_FRAGMENT,
                                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, kFragmentRect,
                                     &fragment);
        m_preview.Create(SidePanel(), IDC_PREVIEW, kPreviewRect);
        for (CKorvButton* radio : {&m_wholeSession, &m_fragmentOnly}) {
            radio->SetFont(&m_font);
            radio->SetNotifyWnd(this);
        }
        m_wholeSession.SetCheck(BST_CHECKED);
        m_preview.SetSession(m_session);
    }
    FollowCheckedRadio();
    return TRUE;
}

std::vector<std::string> CTavikSaveAsFileDialog::FilesSavedAs(const std::string& path) const {
    SessionPairPaths pair = SaveAsPairOf(path);
    // Both paths of the pair are returned, the .gv file first.
    return {std::move(pair.Gv), std::move(pair.Ext)};
}

LRESULT CTavikSaveAsFileDialog::OnButtonClicked(WPARAM id, LPARAM) {
    // Clicks from any other button leave the choice as it is.
    if (id == IDC_WHOLE_SESSION || id == IDC_FRAGMENT)
        FollowCheckedRadio();
    return 0;
}

void CTavikSaveAsFileDialog::FollowCheckedRadio() {
    // The check is reduced to TRUE or FALSE, so IsFragment never returns any other value.
    m_fragment = m_fragmentOnly.GetCheck() == BST_CHECKED ? TRUE : FALSE;
    m_preview.SetMode(m_fragment ? CTavikPreView::kVisibleRange : CTavikPreView::kWholeRecording);
}
