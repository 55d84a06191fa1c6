/*
 * Runs a resizable text editor. OnInitDialog captions the window, lays out the controls and loads
 * the text, and resizeEvent lays them out again. The apply button copies the edit's text into
 * m_text before ending with IDOK. Cancel ends with IDCANCEL and leaves m_text as it was passed in.
 */
#include "tools/DefinePrintCaptionDialog.h"

#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"

namespace {

constexpr int kMinimumWidth = 300;
constexpr int kMinimumHeight = 200;
// The buttons' strip below the edit, and the buttons in it from the right edge.
constexpr int kButtonStrip = 50;
// The buttons are placed from the right and bottom edges; in a 400 x 300 window, Apply spans x
// 200..280, Cancel spans x 300..380, and both span y 265..290.
constexpr int kButtonTop = 35;
constexpr int kApplyLeft = 200;
constexpr int kCancelLeft = 100;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;

} // namespace

CDefinePrintCaptionDialog::CDefinePrintCaptionDialog(std::string caption, std::string text, CWnd* parent)
    : CDialog(IDD_DEFINE_PRINT_CAPTION_DIALOG, parent), m_caption(std::move(caption)),
      m_text(std::move(text)) {
    // At the minimum width of 300, Apply still starts at x 100 and Cancel ends at x 280, and the
    // edit keeps 150 pixels above the strip.
    setMinimumSize(kMinimumWidth, kMinimumHeight);
}

const MessageMap* CDefinePrintCaptionDialog::ThisMessageMap() {
    using Self = CDefinePrintCaptionDialog;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CDefinePrintCaptionDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PRINT_TEXT, m_edit);
    DDX_Control(pDX, IDC_PRINT_TEXT_APPLY, m_applyButton);
    DDX_Control(pDX, IDC_PRINT_TEXT_CANCEL, m_cancelButton);
}

BOOL CDefinePrintCaptionDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_caption);
    // Layout runs here as well as on resize, so the controls take their places from the window's
    // starting size.
    LayOut();
    // Each use of a control is guarded by HasWindow, so a control the template did not create is
    // skipped rather than used.
    if (m_edit.HasWindow()) {
        m_edit.SetWindowText(m_text);
        // The caption also serves as the edit's tooltip.
        m_edit.SetToolTip(&m_caption, TRUE);
    }
    if (m_applyButton.HasWindow())
        SetActiveToolTip(m_applyButton, "Применить");
    if (m_cancelButton.HasWindow())
        SetActiveToolTip(m_cancelButton, "Отмена");
    return TRUE;
}

void CDefinePrintCaptionDialog::resizeEvent(QResizeEvent* event) {
    CDialog::resizeEvent(event);
    LayOut();
}

void CDefinePrintCaptionDialog::LayOut() {
    const int w = width();
    const int h = height();
    if (m_edit.HasWindow())
        m_edit.MoveWindow(CRect{0, 0, w, h - kButtonStrip});
    const struct {
        CKorvButton& button;
        int left;
    } buttons[] = {{m_applyButton, kApplyLeft}, {m_cancelButton, kCancelLeft}};
    for (const auto& [button, left] : buttons)
        if (button.HasWindow())
            button.MoveWindow(
                CRect{w - left, h - kButtonTop, w - left + kButtonWidth, h - kButtonTop + kButtonHeight});
}

LRESULT CDefinePrintCaptionDialog::OnButtonClicked(WPARAM id, LPARAM) {
    switch (static_cast<int>(id)) {
    case IDC_PRINT_TEXT_APPLY:
        // Without the edit's window, m_text keeps the text given at construction.
        if (m_edit.HasWindow())
            m_text = m_edit.GetWindowText();
        EndDialog(IDOK);
        break;
    case IDC_PRINT_TEXT_CANCEL:
        EndDialog(IDCANCEL);
        break;
    // Clicks from any other button are ignored.
    default:
        break;
    }
    return 0;
}
