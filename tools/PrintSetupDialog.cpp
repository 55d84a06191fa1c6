/*
 * Shows the printer and orientation choice. When a document is given, it also grows the dialog by
 * kPanelHeight and builds a panel of print options at run time: caption, extra info and legend
 * check boxes with "Определить" buttons, and a black-ink check box. The constructor copies the
 * document's options into m_options and m_blackPrint, and the panel's handlers and sub-dialogs
 * change only these copies. Only OnOK writes them to the printer, the document, WriteBlackPrint
 * and g_bBlackPrint; cancelling leaves all of them as they were.
 */
#include "tools/PrintSetupDialog.h"

#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/SettingsFile.h"
#include "tools/DefinePrintCaptionDialog.h"
#include "tools/DefinePrintLegendDialog.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The panel below the printer's settings, in pixels.
constexpr int kPanelHeight = 250;
constexpr int kFontHeight = 14;

// Auto check boxes toggle themselves, so the click handler reads the new state with GetCheck.
constexpr DWORD kCheckBoxStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kFrameStyle = WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME;

// A check box's place in its frame, and the "Определить" button beside it.
CRect CheckBoxIn(const CRect& frame, int top, int rightInset) {
    // The box is 15 px tall and starts 20 px in from the frame's left. A right inset of 170 leaves
    // room for the button, which spans right - 150 to right - 20; the black-ink box has no button
    // and uses 20.
    return {frame.left + 20, frame.top + top, frame.right - rightInset, frame.top + top + 15};
}

CRect ButtonIn(const CRect& frame, int top) {
    // Each button is 130 x 25 px and sits 5 px above its check box's top.
    return {frame.right - 150, frame.top + top, frame.right - 20, frame.top + top + 25};
}

} // namespace

CPrintSetupDialog::CPrintSetupDialog(CTavikDoc* document, QPrinter* printer, CWnd* parent)
    : CDialog(IDD_PRINT_SETUP_DIALOG, parent), m_document(document), m_printer(printer) {
    // Without a document no font or options are set up; OnInitDialog then adds no panel and
    // OnButtonClicked ignores clicks.
    if (!m_document)
        return;
    m_font.CreateFont(kFontHeight, 0, FW_NORMAL, "Arial");
    m_options = m_document->GetPrintOptions();
    // Any nonzero stored value becomes TRUE.
    m_blackPrint = ReadBlackPrint() != 0 ? TRUE : FALSE;
}

const MessageMap* CPrintSetupDialog::ThisMessageMap() {
    using Self = CPrintSetupDialog;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CPrintSetupDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PRINT_SETUP_PRINTER, m_printerList);
    DDX_Control(pDX, IDC_PRINT_SETUP_PORTRAIT, m_portraitButton);
    DDX_Control(pDX, IDC_PRINT_SETUP_LANDSCAPE, m_landscapeButton);
    DDX_Control(pDX, IDOK, m_okButton);
    DDX_Control(pDX, IDCANCEL, m_cancelButton);
}

BOOL CPrintSetupDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowPrinters();
    // The panel moves OK and Cancel, so both must be attached before it is built.
    if (m_document && m_okButton.HasWindow() && m_cancelButton.HasWindow())
        AddOptionsPanel();
    return TRUE;
}

void CPrintSetupDialog::ShowPrinters() {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    const QString current = m_printer ? m_printer->printerName() : QString();
    for (const QString& name : names) {
        const int index = m_printerList.AddString(name.toStdString());
        // The row whose name matches the printer's current name becomes the selection.
        if (name == current)
            m_printerList.SetCurSel(index);
    }
    // When no name matched, the first printer is selected.
    if (m_printerList.GetCurSel() < 0 && m_printerList.GetCount() > 0)
        m_printerList.SetCurSel(0);
    // The list is disabled without a printer or when no printers exist.
    m_printerList.EnableWindow(m_printer && m_printerList.GetCount() > 0 ? TRUE : FALSE);
    // With no printer, Landscape is checked.
    const bool landscape = !m_printer || m_printer->pageLayout().orientation() == QPageLayout::Landscape;
    m_portraitButton.SetCheck(landscape ? 0 : 1);
    m_landscapeButton.SetCheck(landscape ? 1 : 0);
}

void CPrintSetupDialog::AddOptionsPanel() {
    setFixedSize(width(), height() + kPanelHeight);
    // Both buttons move down by the same 250 px the window grew by, keeping their distance from
    // the bottom.
    for (CButton* button : {&m_okButton, &m_cancelButton}) {
        const QRect place = button->geometry();
        button->MoveWindow(CRect{place.left(), place.top() + kPanelHeight, place.left() + place.width(),
                                 place.top() + place.height() + kPanelHeight});
    }
    const CRect w{0, 0, width(), height()};
    // The frames are placed from the grown window's bottom: text 255 to 170 px above it, legend
    // 160 to 115, ink 105 to 60. In a 400 px high window the text frame spans 145 to 230.
    const CRect textFrame{w.left + 20, w.bottom - 255, w.right - 20, w.bottom - 170};
    const CRect legendFrame{w.left + 20, w.bottom - 160, w.right - 20, w.bottom - 115};
    const CRect inkFrame{w.left + 20, w.bottom - 105, w.right - 20, w.bottom - 60};
    m_textFrame.Create("", kFrameStyle, textFrame, this, static_cast<UINT>(IDC_STATIC));
    m_captionCheck.Create("Заголовок сессии", kCheckBoxStyle, CheckBoxIn(textFrame, 15, 170), this,
                          IDC_PRINT_CAPTION);
    m_captionButton.Create("Определить", kButtonStyle, ButtonIn(textFrame, 10), this,
                           IDC_PRINT_DEFINE_CAPTION);
    m_infoCheck.Create("Дополнительная информация", kCheckBoxStyle, CheckBoxIn(textFrame, 55, 170), this,
                       IDC_PRINT_INFO);
    m_infoButton.Create("Определить", kButtonStyle, ButtonIn(textFrame, 50), this, IDC_PRINT_DEFINE_INFO);
    m_legendFrame.Create("", kFrameStyle, legendFrame, this, static_cast<UINT>(IDC_STATIC));
    m_legendCheck.Create("Легенда сессии", kCheckBoxStyle, CheckBoxIn(legendFrame, 15, 170), this,
                         IDC_PRINT_LEGEND);
    m_legendButton.Create("Определить", kButtonStyle, ButtonIn(legendFrame, 10), this,
                          IDC_PRINT_DEFINE_LEGEND);
    m_inkFrame.Create("", kFrameStyle, inkFrame, this, static_cast<UINT>(IDC_STATIC));
    m_blackCheck.Create("Печатать черными чернилами", kCheckBoxStyle, CheckBoxIn(inkFrame, 15, 20), this,
                        IDC_PRINT_BLACK);
    // Every control created at run time gets the 14 px Arial font, which the constructor made.
    for (CWnd* control : std::initializer_list<CWnd*>{
             &m_textFrame, &m_captionCheck, &m_captionButton, &m_infoCheck, &m_infoButton, &m_legendFrame,
             &m_legendCheck, &m_legendButton, &m_inkFrame, &m_blackCheck})
        control->SetFont(&m_font);

    m_captionCheck.SetCheck(m_options.Caption ? 1 : 0);
    m_infoCheck.SetCheck(m_options.Info ? 1 : 0);
    m_legendCheck.SetCheck(m_options.Legend ? 1 : 0);
    m_blackCheck.SetCheck(m_blackPrint ? 1 : 0);
    // A "Определить" button is enabled only while its option is checked.
    EnableDefineButtons();

    SetActiveToolTip(m_captionCheck, "Заголовок сессии");
    SetActiveToolTip(m_captionButton, "Определить заголовок сессии");
    SetActiveToolTip(m_infoCheck, "Дополнительная информация о сессии");
    SetActiveToolTip(m_infoButton, "Определить дополнительную информацию о сессии");
    SetActiveToolTip(m_legendCheck, "Легенда сессии");
    SetActiveToolTip(m_legendButton, "Определить легенду сессии");
    SetActiveToolTip(m_blackCheck, "Печать черными чернилами");
}

void CPrintSetupDialog::EnableDefineButtons() {
    m_captionButton.EnableWindow(m_options.Caption ? TRUE : FALSE);
    m_infoButton.EnableWindow(m_options.Info ? TRUE : FALSE);
    m_legendButton.EnableWindow(m_options.Legend ? TRUE : FALSE);
}

void CPrintSetupDialog::DefineText(const char* caption, std::string& text) {
    CDefinePrintCaptionDialog editor(caption, text, this);
    // The text changes only when the editor ends with IDOK.
    if (editor.DoModal() == IDOK)
        text = editor.GetText();
}

void CPrintSetupDialog::DefineLegend() {
    CDefinePrintLegendDialog editor(m_document, this);
    // The editor starts from the current flags, which are copied back only on IDOK.
    for (int channel = 0; channel < kLegendChannels; ++channel)
        editor.SetLegendFlag(channel, m_options.LegendChannel[static_cast<std::size_t>(channel)]);
    if (editor.DoModal() != IDOK)
        return;
    for (int channel = 0; channel < kLegendChannels; ++channel)
        m_options.LegendChannel[static_cast<std::size_t>(channel)] = editor.GetLegendFlag(channel);
}

LRESULT CPrintSetupDialog::OnButtonClicked(WPARAM id, LPARAM) {
    if (!m_document)
        return 0;
    switch (static_cast<int>(id)) {
    case IDC_PRINT_CAPTION:
        // The auto check box has already toggled, so its state is the new option.
        m_options.Caption = m_captionCheck.GetCheck() ? 1 : 0;
        EnableDefineButtons();
        break;
    case IDC_PRINT_INFO:
        m_options.Info = m_infoCheck.GetCheck() ? 1 : 0;
        EnableDefineButtons();
        break;
    case IDC_PRINT_LEGEND:
        m_options.Legend = m_legendCheck.GetCheck() ? 1 : 0;
        EnableDefineButtons();
        break;
    case IDC_PRINT_DEFINE_CAPTION:
        DefineText("Заголовок сессии", m_options.CaptionText);
        break;
    case IDC_PRINT_DEFINE_INFO:
        DefineText("Дополнительная информация о сессии", m_options.InfoText);
        break;
    case IDC_PRINT_DEFINE_LEGEND:
        DefineLegend();
        break;
    case IDC_PRINT_BLACK:
        m_blackPrint = m_blackCheck.GetCheck() ? TRUE : FALSE;
        break;
    default:
        break;
    }
    return 0;
}

void CPrintSetupDialog::OnOK() {
    if (m_printer) {
        // The printer keeps its name when no row is selected.
        if (m_printerList.GetCurSel() >= 0)
            m_printer->setPrinterName(QString::fromStdString(m_printerList.GetWindowText()));
        // Orientation follows the Portrait button; when it is unchecked, Landscape is used.
        m_printer->setPageOrientation(m_portraitButton.GetCheck() ? QPageLayout::Portrait
                                                                  : QPageLayout::Landscape);
    }
    if (m_document) {
        m_document->SetPrintCaption(m_options.Caption);
        m_document->SetPrintCaptionText(m_options.CaptionText);
        m_document->SetPrintInfo(m_options.Info);
        m_document->SetPrintInfoText(m_options.InfoText);
        m_document->SetPrintLegend(m_options.Legend);
        for (int channel = 0; channel < kLegendChannels; ++channel)
            m_document->SetPrintLegendChannel(channel,
                                              m_options.LegendChannel[static_cast<std::size_t>(channel)]);
        // The black-ink choice is both stored through WriteBlackPrint and set in the global
        // g_bBlackPrint used by the rest of the program.
        WriteBlackPrint(m_blackPrint);
        g_bBlackPrint = m_blackPrint;
    }
    // The base OnOK ends the dialog with IDOK after everything is written.
    CDialog::OnOK();
}
