/*
 * Runs the calculated channel dialog. OnInitDialog saves the slot's record, fills the sheet's
 * controls from the slot, and creates one child page per type over the page frame, showing only
 * the page of the slot's type. Each control notification arrives as a registered message and
 * writes into the slot at once: a change that alters the results starts a new preview build on the
 * worker, and one that alters only the look repaints. The pages ask for the same two things
 * through their own messages, and the worker's result comes back through UM_CALC_PREVIEW_BUILT.
 * End stops the worker and drops the slot and the document, so every handler that runs later finds
 * CanAct false.
 */
#include "tools/CalcChannelSheet.h"

#include "controls/KorvToolTip.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/calc/ClippedResults.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "tools/CalcChannelPage.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The type code each page stands for, in page order; the last page is the unknown type's.
constexpr int PageType(int page) {
    // Every page below the last stands for the type whose code equals its index; the last page is
    // given kCalcNone.
    return page < CCalcChannelSheet::kPageCount - 1 ? page : kCalcNone;
}

constexpr int PageOfType(int type) {
    // Maps codes kCalcCopy .. kCalcReactivePower to the page of the same index and any other code
    // to the last page, the unknown type's.
    return type >= kCalcCopy && type <= kCalcReactivePower ? type : CCalcChannelSheet::kPageCount - 1;
}

bool IsPowerType(int type) {
    return type == kCalcActivePower || type == kCalcReactivePower;
}

} // namespace

CCalcChannelSheet::CCalcChannelSheet(int index, CTavikDoc* document, BOOL add, CWnd* parent)
    : CDialog(IDD_CALC_CHANNEL_SHEET, parent), m_channelIndex(index), m_document(document), m_add(add),
      m_previewBuild(*this) {}

CCalcChannelSheet::~CCalcChannelSheet() {
    // The worker is stopped before the slot's cache is freed. Once End has run, m_document is null
    // and the range check skips the free.
    m_previewBuild.Stop();
    if (m_document && m_channelIndex >= 0 && m_channelIndex < kCalcChannelSlots)
        m_document->FreeCalcChannelCache(m_channelIndex);
}

const MessageMap* CCalcChannelSheet::ThisMessageMap() {
    using Self = CCalcChannelSheet;
    // Each Korv control notification, the pages' two requests and the worker's result go to a
    // handler; any other message falls back to CDialog's map.
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_COMBO_BOX_SELCHANGE, &Self::OnComboSelChange>(),
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
        OnRegisteredMessage<&UWM_KORV_EDIT_CHANGE, &Self::OnEditChange>(),
        OnRegisteredMessage<&UWM_UPDATE_CALC_CHANNEL_DATA, &Self::OnUpdateCalcChannelData>(),
        OnRegisteredMessage<&UWM_UPDATE_CALC_CHANNEL_VIEW, &Self::OnUpdateCalcChannelView>(),
        OnMessage<UM_CALC_PREVIEW_BUILT, &Self::OnPreviewBuilt>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CCalcChannelSheet::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CALC_SHEET_PREVIEW, m_preview);
    DDX_Control(pDX, IDC_CALC_SHEET_TYPE, m_typeCombo);
    DDX_Control(pDX, IDC_CALC_SHEET_SOURCE, m_sourceCombo);
    DDX_Control(pDX, IDC_CALC_SHEET_LINE_WIDTH, m_lineWidthCombo);
    DDX_Control(pDX, IDC_CALC_SHEET_LINE_STYLE, m_lineStyleCombo);
    DDX_Control(pDX, IDC_CALC_SHEET_COLOR, m_colorButton);
    DDX_Control(pDX, IDC_CALC_SHEET_NAME, m_nameEdit);
    DDX_Control(pDX, IDC_CALC_SHEET_UNIT, m_unitEdit);
    DDX_Control(pDX, IDC_CALC_SHEET_APPLY, m_applyButton);
    DDX_Control(pDX, IDC_CALC_SHEET_CANCEL, m_cancelButton);
}

// The page frame is checked through GetDlgItem and the bound controls through their windows.
// CanAct asks this before any handler touches them.
bool CCalcChannelSheet::ControlsExist() const {
    const CWnd* controls[] = {&m_preview,        &m_typeCombo,   &m_sourceCombo, &m_lineWidthCombo,
                              &m_lineStyleCombo, &m_colorButton, &m_nameEdit,    &m_unitEdit,
                              &m_applyButton,    &m_cancelButton};
    return GetDlgItem(IDC_CALC_SHEET_PAGE_FRAME) &&
           std::ranges::all_of(controls, [](const CWnd* control) { return control->HasWindow(); });
}

bool CCalcChannelSheet::CanAct() const {
    return m_document && m_channelIndex >= 0 && m_channelIndex < kCalcChannelSlots && ControlsExist();
}

BOOL CCalcChannelSheet::OnInitDialog() {
    CDialog::OnInitDialog();
    // Without a document, a slot in 0 .. 99 or all the controls, the sheet stays empty and
    // m_recordSaved stays false, so OnCancel writes nothing back.
    if (!CanAct())
        return FALSE;
    // The record copied here is the one OnCancel restores; if it cannot be read, the edits stay in
    // the slot whichever way the user leaves.
    m_recordSaved = m_document->GetCalcChannelRecord(m_channelIndex, &m_savedRecord) != FALSE;
    m_preview.SetChannel(m_channelIndex, m_document);
    FillTypes();
    FillSources();
    // Runs before any edit: it copies the selected source's calibration into the slot and starts
    // the first preview build, and with no selection it does nothing.
    OnSourceChanged();
    FillLineStyle();
    m_colorButton.SetColor(m_document->GetCalcChannelColor(m_channelIndex));
    // Both writes go through m_textUpdate, so OnEditChange ignores the change notices they raise
    // instead of storing the text again.
    m_textUpdate.Write([&] { m_nameEdit.SetWindowText(m_document->GetCalcChannelName(m_channelIndex)); });
    m_textUpdate.Write([&] { m_unitEdit.SetWindowText(m_document->GetCalcChannelUnit(m_channelIndex)); });
    // The pages are made once the sheet's controls are filled; then only the page of the slot's
    // type is made visible.
    CreatePages();
    ShowTypePage();

    const char* keepText = m_add ? "Добавить" : "Применить";
    m_applyButton.SetWindowText(keepText);
    SetActiveToolTip(m_typeCombo, "Тип вычисляемого канала");
    SetActiveToolTip(m_sourceCombo, "Исходный канал");
    SetActiveToolTip(m_lineWidthCombo, "Толщина линии графика");
    SetActiveToolTip(m_lineStyleCombo, "Тип линии графика");
    SetActiveToolTip(m_colorButton, "Цвет графика");
    SetActiveToolTip(m_nameEdit, "Название графика");
    SetActiveToolTip(m_unitEdit, "Единицы измерения");
    SetActiveToolTip(m_applyButton, keepText);
    SetActiveToolTip(m_cancelButton, "Отмена");
    return TRUE;
}

void CCalcChannelSheet::FillTypes() {
    m_typeCombo.ResetContent();
    m_typeCombo.InitItems();
    // Only a change of type to a power type disables the source: a power channel opened as it stands keeps
    // its source combo, whose choice its own voltage and current channels leave unused.
    m_typeCombo.SetType(m_document->GetCalcChannelType(m_channelIndex));
}

void CCalcChannelSheet::FillSources() {
    m_sourceCombo.ResetContent();
    // One item per analog channel, in order, so the combo's index is the channel number stored as
    // the source.
    for (int channel = 0; channel < m_document->GetAnalogChannelCount(); ++channel)
        m_sourceCombo.AddString(m_document->GetChannelName(channel));
    m_sourceCombo.SetCurSel(m_document->GetCalcChannelSource(m_channelIndex));
}

// Without the user's own line styles the views draw every curve thin and solid: the combos say so, and the
// slot keeps its own width and style for when they are used again.
void CCalcChannelSheet::FillLineStyle() {
    m_lineWidthCombo.ResetContent();
    m_lineWidthCombo.InitItems();
    m_lineStyleCombo.ResetContent();
    m_lineStyleCombo.InitItems();
    const bool own = g_bUseGraphStyle != FALSE;
    m_lineWidthCombo.SetLineWidth(own ? m_document->GetCalcChannelLineWidth(m_channelIndex) : 1);
    m_lineStyleCombo.SetLineStyle(own ? m_document->GetCalcChannelLineType(m_channelIndex) : PS_SOLID);
    m_lineWidthCombo.EnableWindow(own ? TRUE : FALSE);
    m_lineStyleCombo.EnableWindow(own ? TRUE : FALSE);
}

void CCalcChannelSheet::CreatePages() {
    // A second call keeps the pages already made.
    if (m_pages.front())
        return;
    for (int page = 0; page < kPageCount; ++page) {
        // Each page gets the slot before Create, since SetChannel must come before the page's
        // window exists.
        auto created = std::make_unique<CCalcChannelPage>(PageType(page), this);
        created->SetChannel(m_channelIndex, m_document);
        created->Create(CCalcChannelPage::TemplateOf(PageType(page)), this);
        m_pages[static_cast<std::size_t>(page)] = std::move(created);
    }
    // The frame's screen rectangle is moved into the sheet's client coordinates so that every page
    // covers the frame exactly; a page whose Create failed has no window and is skipped.
    CRect frame;
    GetDlgItem(IDC_CALC_SHEET_PAGE_FRAME)->GetWindowRect(&frame);
    CPoint topLeft{frame.left, frame.top};
    ScreenToClient(&topLeft);
    const CRect area{topLeft.x, topLeft.y, topLeft.x + frame.Width(), topLeft.y + frame.Height()};
    for (const auto& page : m_pages)
        if (page->HasWindow())
            page->MoveWindow(area);
}

void CCalcChannelSheet::ShowTypePage() {
    // Does nothing unless all 14 pages have windows, so a failed page leaves every page's
    // visibility as it is.
    if (std::ranges::any_of(m_pages, [](const auto& page) { return !page || !page->HasWindow(); }))
        return;
    // A slot of type 4 shows page 4 and hides the other 13; a code outside the types shows the
    // last page.
    const int shown = PageOfType(m_document->GetCalcChannelType(m_channelIndex));
    for (int page = 0; page < kPageCount; ++page)
        m_pages[static_cast<std::size_t>(page)]->ShowWindow(page == shown ? SW_SHOW : SW_HIDE);
}

void CCalcChannelSheet::EnableSourceForType() {
    m_sourceCombo.EnableWindow(IsPowerType(m_document->GetCalcChannelType(m_channelIndex)) ? FALSE : TRUE);
}

// Said once for the build, under the page, however many results lie beyond their codes; the channel's name
// and unit as they now stand.
void CCalcChannelSheet::ShowClipping() {
    const bool clipped = m_document->IsCalcChannelCacheClipped(m_channelIndex);
    SetDlgItemText(IDC_CALC_SHEET_CLIPPED,
                   clipped ? ClippedResultsMessage({&m_document->CalcChannel(m_channelIndex)}) : "");
}

void CCalcChannelSheet::RepaintPreview() {
    m_preview.Invalidate();
    m_preview.UpdateWindow();
}

// The curve of the old definition, and what its line under the page said, go at once; the preview shows the
// new ones when their build is done.
void CCalcChannelSheet::StartPreviewBuild() {
    // The cache is freed before ShowClipping, so the line under the page is cleared until the new
    // build reports.
    CalcChannelRecord definition{};
    m_document->FreeCalcChannelCache(m_channelIndex);
    ShowClipping();
    // A slot whose record cannot be read starts no new build, and the build in progress is
    // stopped.
    if (!m_document->GetCalcChannelRecord(m_channelIndex, &definition)) {
        m_previewBuild.Stop();
        return;
    }
    // The preview leaves the slot's curve out until OnPreviewBuilt clears this flag.
    m_preview.SetCurvePending(true);
    m_previewBuild.Start(definition, m_document->GetSession(), m_document->GetViewStart(),
                         m_document->GetViewEnd());
}

LRESULT CCalcChannelSheet::OnPreviewBuilt(WPARAM generation, LPARAM) {
    // A result that Take does not yield for this generation, or one that arrives after End, is
    // dropped without touching the slot.
    std::optional<CalcChannelCache> cache = m_previewBuild.Take(generation);
    if (!cache || !CanAct())
        return 0;
    // The cache goes into the slot before the flag is cleared and the clipping line is read from
    // it, so the repaint draws the new curve.
    m_document->SetCalcChannelCache(m_channelIndex, std::move(*cache));
    m_preview.SetCurvePending(false);
    ShowClipping();
    RepaintPreview();
    return 0;
}

void CCalcChannelSheet::OnTypeChanged() {
    // The type is written first, so that the build, the source combo's state and the page shown
    // all read the new type.
    m_document->SetCalcChannelType(m_channelIndex, m_typeCombo.GetType());
    StartPreviewBuild();
    EnableSourceForType();
    ShowTypePage();
    RepaintPreview();
}

// The source's calibration becomes the slot's: the scaling of the types that compute from source codes.
void CCalcChannelSheet::OnSourceChanged() {
    const int source = m_sourceCombo.GetCurSel();
    // With nothing selected, for instance in a session with no analog channels, the slot keeps its
    // source and calibration and no build starts.
    if (source < 0)
        return;
    m_document->SetCalcChannelSource(m_channelIndex, source);
    m_document->SetCalcChannelKY(m_channelIndex, m_document->GetChannelKY(source));
    m_document->SetCalcChannelKSeek(m_channelIndex, m_document->GetChannelKSeek(source));
    m_document->SetCalcChannelNominal(m_channelIndex, m_document->GetChannelNominal(source));
    m_document->SetCalcChannelGain(m_channelIndex, m_document->GetChannelGain(source));
    m_document->SetCalcChannelOffset(m_channelIndex, m_document->GetChannelOffset(source));
    StartPreviewBuild();
    RepaintPreview();
}

LRESULT CCalcChannelSheet::OnComboSelChange(WPARAM id, LPARAM) {
    if (!CanAct())
        return 0;
    switch (static_cast<int>(id)) {
    case IDC_CALC_SHEET_TYPE:
        OnTypeChanged();
        break;
    case IDC_CALC_SHEET_SOURCE:
        OnSourceChanged();
        break;
    // Line width and style, like the colour below, only change how the curve is drawn, so they
    // repaint without a new build.
    case IDC_CALC_SHEET_LINE_WIDTH:
        m_document->SetCalcChannelLineWidth(m_channelIndex, m_lineWidthCombo.GetLineWidth());
        RepaintPreview();
        break;
    case IDC_CALC_SHEET_LINE_STYLE:
        m_document->SetCalcChannelLineType(m_channelIndex, m_lineStyleCombo.GetLineStyle());
        RepaintPreview();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CCalcChannelSheet::OnButtonClicked(WPARAM id, LPARAM) {
    if (!CanAct())
        return 0;
    switch (static_cast<int>(id)) {
    case IDC_CALC_SHEET_COLOR:
        m_document->SetCalcChannelColor(m_channelIndex, m_colorButton.GetColor());
        RepaintPreview();
        break;
    case IDC_CALC_SHEET_APPLY:
        // Keeping goes through End rather than OnCancel, so the saved record is not put back and
        // the edits stay in the slot.
        End(IDOK);
        break;
    case IDC_CALC_SHEET_CANCEL:
        OnCancel();
        break;
    default:
        break;
    }
    return 0;
}

// The sheet's own writes of the name and unit are shown, not taken as the user's typing.
LRESULT CCalcChannelSheet::OnEditChange(WPARAM id, LPARAM) {
    if (m_textUpdate.IsOwn() || !CanAct())
        return 0;
    if (static_cast<int>(id) == IDC_CALC_SHEET_NAME)
        m_document->SetCalcChannelName(m_channelIndex, m_nameEdit.GetWindowText());
    else if (static_cast<int>(id) == IDC_CALC_SHEET_UNIT)
        m_document->SetCalcChannelUnit(m_channelIndex, m_unitEdit.GetWindowText());
    // Runs after either edit, because the clipping message quotes the channel's name and unit.
    ShowClipping();
    return 0;
}

LRESULT CCalcChannelSheet::OnUpdateCalcChannelData(WPARAM, LPARAM) {
    // A page sends this after a parameter changes; the new build replaces the one in progress.
    if (CanAct())
        StartPreviewBuild();
    return 0;
}

LRESULT CCalcChannelSheet::OnUpdateCalcChannelView(WPARAM, LPARAM) {
    // A page sends this when only the look of the curve changed.
    if (CanAct())
        RepaintPreview();
    return 0;
}

void CCalcChannelSheet::OnOK() {
    OnCancel();
}

void CCalcChannelSheet::OnCancel() {
    // The slot is restored here, while m_document still holds the document; End clears it
    // afterwards.
    if (m_recordSaved && m_document && m_channelIndex >= 0 && m_channelIndex < kCalcChannelSlots)
        m_document->SetCalcChannelRecord(m_channelIndex, &m_savedRecord);
    End(IDCANCEL);
}

void CCalcChannelSheet::End(int result) {
    m_previewBuild.Stop();
    if (m_document && m_channelIndex >= 0 && m_channelIndex < kCalcChannelSlots)
        m_document->FreeCalcChannelCache(m_channelIndex);
    // The preview is detached first, so any later paint draws only its background and frame; an
    // index of -1 and a null document make every later CanAct false.
    m_preview.SetChannel(-1, nullptr);
    m_channelIndex = -1;
    m_document = nullptr;
    EndDialog(result);
}
