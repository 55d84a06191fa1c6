/*
 * Extends the platform open-file dialog with a side strip holding a preview check box and a
 * session preview. Each file-name change closes the last preview. When previews are on, it then
 * shows either the session the document already has open from that path or one the loader opens. A
 * folder change closes the preview and makes the next file-name change skip it. The preview is
 * closed again before a name is accepted, after DoModal returns and on destruction.
 */
#include "tools/TavikOpenFileDialog.h"

#include "platform/core/RegisteredMessages.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/SettingsFile.h"

namespace {

constexpr int kStripWidth = 200;
// The controls stand in the strip up to this far from its right edge.
constexpr int kStripMargin = 20;
// Both controls are 180 pixels wide, 200 less the margin; the check box spans y 50 to 62 and the
// preview y 100 to 254.
constexpr CRect kPreviewCheckRect{0, 50, kStripWidth - kStripMargin, 62};
constexpr CRect kPreviewRect{0, 100, kStripWidth - kStripMargin, 254};

} // namespace

CTavikOpenFileDialog::CTavikOpenFileDialog(const std::string& folder, const CTavikDoc* document)
    : CFileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  "TAVIK Files (*.gv)|*.gv||"),
      m_document(document) {
    SetInitialFolder(folder);
}

CTavikOpenFileDialog::~CTavikOpenFileDialog() {
    ClosePreview();
}

const MessageMap* CTavikOpenFileDialog::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_LBUTTON_DOWN, &CTavikOpenFileDialog::OnButtonLeftButtonDown>(),
    };
    static constexpr MessageMap kMap{&CFileDialog::ThisMessageMap, kEntries};
    return &kMap;
}

int CTavikOpenFileDialog::DoModal() {
    const int result = CFileDialog::DoModal();
    ClosePreview();
    return result;
}

BOOL CTavikOpenFileDialog::OnInitDialog() {
    CFileDialog::OnInitDialog();
    SidePanel().setFixedWidth(kStripWidth);
    // The controls are created once per object; a later OnInitDialog only resets the check state
    // and the folder flag.
    if (!m_previewCheck.HasWindow()) {
        const std::string_view caption = "Предпросмотр сессии";
        m_previewCheck.CreateControl(SidePanel(), IDC_PREVIEW_CHECK,
                                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, kPreviewCheckRect,
                                     &caption);
        m_previewCheck.SetNotifyWnd(this);
        m_preview.Create(SidePanel(), IDC_PREVIEW, kPreviewRect);
    }
    m_previewCheck.SetCheck(g_bOpenFilePreView ? BST_CHECKED : BST_UNCHECKED);
    m_folderChanged = FALSE;
    return TRUE;
}

// The check box changes only here, on the press itself: it is a plain check box.
LRESULT CTavikOpenFileDialog::OnButtonLeftButtonDown(WPARAM id, LPARAM) {
    if (id != IDC_PREVIEW_CHECK)
        return 0;
    // The check box is toggled by hand: a checked box becomes FALSE and an unchecked one TRUE.
    const BOOL checked = m_previewCheck.GetCheck() == BST_CHECKED ? FALSE : TRUE;
    m_previewCheck.SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
    g_bOpenFilePreView = checked;
    WriteOpenFilePreView(checked);
    // The current file is handled again, so turning previews on shows it at once and turning them
    // off clears it.
    OnFileNameChange();
    return 0;
}

void CTavikOpenFileDialog::OnFileNameChange() {
    ClosePreview();
    // A folder change swallows exactly one file-name change, which then shows nothing.
    if (m_folderChanged) {
        m_folderChanged = FALSE;
        return;
    }
    if (!g_bOpenFilePreView)
        return;
    const std::string path = GetPathName();
    // When the document already has this path open, its session is shown directly instead of being
    // loaded a second time.
    if (CSessionData* open = m_document ? m_document->SessionOpenFrom(path) : nullptr)
        m_preview.SetSession(open);
    else if (m_loader.Load(path))
        m_preview.SetSession(m_loader.Session());
}

// The file selected before belongs to another folder: its preview goes at once.
void CTavikOpenFileDialog::OnFolderChange() {
    ClosePreview();
    m_folderChanged = TRUE;
}

BOOL CTavikOpenFileDialog::OnFileNameOK() {
    // The preview lets go of its pair before the chosen name is accepted.
    ClosePreview();
    return CFileDialog::OnFileNameOK();
}

void CTavikOpenFileDialog::ClosePreview() {
    // The preview's window is cleared only if it exists; the loader is closed in every case.
    if (m_preview.HasWindow())
        m_preview.SetSession(nullptr);
    m_loader.Close();
}
