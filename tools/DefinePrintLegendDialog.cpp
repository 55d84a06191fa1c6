/*
 * Keeps its own copy of the 96 legend flags, which the opener sets before the run and reads back
 * afterwards. These flags are mirrored into two ChannelFlagList views that are made fresh over the
 * analog and digital list boxes on each use. OnInitDialog fills both lists from the flags.
 * Selection changes, Ctrl+A, the popup menus and the select-all and clear-all buttons each change
 * a selection and then apply it to the flags through SetFlag. The document is only read, for
 * channel counts, names and colours.
 */
#include "tools/DefinePrintLegendDialog.h"

#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/TavikDoc.h"

#include <QGuiApplication>

#include <algorithm>

CDefinePrintLegendDialog::CDefinePrintLegendDialog(const CTavikDoc* document, CWnd* parent)
    : CDialog(IDD_DEFINE_PRINT_LEGEND_DIALOG, parent), m_document(document) {}

const MessageMap* CDefinePrintLegendDialog::ThisMessageMap() {
    using Self = CDefinePrintLegendDialog;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
        OnRegisteredMessage<&UWM_KORV_LIST_BOX_SELCHANGE, &Self::OnListSelChange>(),
        OnRegisteredMessage<&UWM_KORV_LIST_BOX_RBUTTONDOWN, &Self::OnListRightButtonDown>(),
        OnRegisteredMessage<&UWM_KORV_LIST_BOX_KEYDOWN, &Self::OnListKeyDown>(),
        OnCommand<ID_LEGEND_SELECT_ALL_ANALOG, &Self::OnSelectAllAnalog>(),
        OnCommand<ID_LEGEND_CLEAR_ANALOG, &Self::OnClearAnalog>(),
        OnCommand<ID_LEGEND_SELECT_ALL_DIGITAL, &Self::OnSelectAllDigital>(),
        OnCommand<ID_LEGEND_CLEAR_DIGITAL, &Self::OnClearDigital>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

// Without a document the value is dropped, so the getter then answers 0 for every index.
void CDefinePrintLegendDialog::SetLegendFlag(int index, int value) {
    if (m_document && index >= 0 && index < kFlags)
        m_flags[static_cast<std::size_t>(index)] = value;
}

int CDefinePrintLegendDialog::GetLegendFlag(int index) const {
    if (!m_document || index < 0 || index >= kFlags)
        return 0;
    return m_flags[static_cast<std::size_t>(index)];
}

void CDefinePrintLegendDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LEGEND_ANALOG, m_analogList);
    DDX_Control(pDX, IDC_LEGEND_DIGITAL, m_digitalList);
    DDX_Control(pDX, IDC_LEGEND_SELECT_ALL, m_selectAllButton);
    DDX_Control(pDX, IDC_LEGEND_CLEAR_ALL, m_clearAllButton);
    DDX_Control(pDX, IDC_LEGEND_APPLY, m_applyButton);
    DDX_Control(pDX, IDC_LEGEND_CANCEL, m_cancelButton);
}

BOOL CDefinePrintLegendDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!CanAct())
        return TRUE;
    // Any nonzero flag shows its entry as active, while Apply later writes back only 1 or 0.
    const auto flagged = [this](int channel) { return m_flags[static_cast<std::size_t>(channel)] != 0; };
    // Each list is asked for the document's full count of its kind and clips it to its own slot
    // range.
    Analog().Fill(*m_document, m_document->GetAnalogChannelCount(), flagged);
    Digital().Fill(*m_document, m_document->GetDigitalChannelCount(), flagged);
    SetActiveToolTip(m_analogList, "Аналоговые каналы");
    SetActiveToolTip(m_digitalList, "Цифровые каналы");
    SetActiveToolTip(m_selectAllButton, "Выделить все");
    SetActiveToolTip(m_clearAllButton, "Очистить все");
    SetActiveToolTip(m_applyButton, "Применить");
    SetActiveToolTip(m_cancelButton, "Отмена");
    // BuildMenus skips a menu that already exists, so a repeated initialisation does not append
    // the items twice.
    BuildMenus();
    return TRUE;
}

bool CDefinePrintLegendDialog::CanAct() const {
    const CWnd* controls[] = {&m_analogList,     &m_digitalList, &m_selectAllButton,
                              &m_clearAllButton, &m_applyButton, &m_cancelButton};
    // All six controls must have windows; if any one is missing, every handler is disabled, not
    // just the handlers that use it.
    return m_document &&
           std::ranges::all_of(controls, [](const CWnd* control) { return control->HasWindow(); });
}

ChannelFlagList CDefinePrintLegendDialog::Analog() {
    // A ChannelFlagList holds only a reference to the list box and its channel range, so a fresh
    // one per call carries no state between calls.
    return ChannelFlagList::Analog(m_analogList);
}

ChannelFlagList CDefinePrintLegendDialog::Digital() {
    return ChannelFlagList::Digital(m_digitalList);
}

ChannelFlagList::SetFlag CDefinePrintLegendDialog::SetFlag() {
    // This writes without the document check that SetLegendFlag makes, since it is reached only
    // from handlers that have already passed CanAct.
    return [this](int channel, int flagged) { m_flags[static_cast<std::size_t>(channel)] = flagged; };
}

void CDefinePrintLegendDialog::BuildMenus() {
    const struct {
        CMenu& Menu;
        UINT SelectAll;
        UINT Clear;
    } menus[] = {{m_analogMenu, ID_LEGEND_SELECT_ALL_ANALOG, ID_LEGEND_CLEAR_ANALOG},
                 {m_digitalMenu, ID_LEGEND_SELECT_ALL_DIGITAL, ID_LEGEND_CLEAR_DIGITAL}};
    for (const auto& menu : menus) {
        if (menu.Menu.HasMenu())
            continue;
        menu.Menu.CreatePopupMenu();
        menu.Menu.AppendMenu(MF_STRING, menu.SelectAll, "Выделить все");
        menu.Menu.AppendMenu(MF_STRING, menu.Clear, "Очистить выделение");
    }
}

LRESULT CDefinePrintLegendDialog::OnButtonClicked(WPARAM id, LPARAM) {
    if (!CanAct())
        return 0;
    switch (static_cast<int>(id)) {
    case IDC_LEGEND_SELECT_ALL:
        // Both lists go through the same per-list handlers the popup menus use, and each of these
        // checks CanAct again.
        OnSelectAllAnalog();
        OnSelectAllDigital();
        break;
    case IDC_LEGEND_CLEAR_ALL:
        OnClearAnalog();
        OnClearDigital();
        break;
    case IDC_LEGEND_APPLY:
        // Nothing is copied here, because m_flags already follows every selection change; the same
        // holds when the dialog ends with Cancel.
        EndDialog(IDOK);
        break;
    case IDC_LEGEND_CANCEL:
        EndDialog(IDCANCEL);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CDefinePrintLegendDialog::OnListSelChange(WPARAM id, LPARAM) {
    if (!CanAct())
        return 0;
    // A selection change replaces the whole list's flags with its current selection, not just the
    // entry that was clicked.
    if (static_cast<int>(id) == IDC_LEGEND_ANALOG)
        Analog().Apply(SetFlag());
    else if (static_cast<int>(id) == IDC_LEGEND_DIGITAL)
        Digital().Apply(SetFlag());
    return 0;
}

LRESULT CDefinePrintLegendDialog::OnListRightButtonDown(WPARAM id, LPARAM point) {
    // point carries the address of a CPoint, so a zero value shows no menu.
    if (!CanAct() || !point)
        return 0;
    CMenu* menu = nullptr;
    if (static_cast<int>(id) == IDC_LEGEND_ANALOG)
        menu = &m_analogMenu;
    else if (static_cast<int>(id) == IDC_LEGEND_DIGITAL)
        menu = &m_digitalMenu;
    if (!menu || !menu->HasMenu())
        return 0;
    const CPoint at = *reinterpret_cast<const CPoint*>(point);
    // With this dialog as owner, the chosen item comes back as an ID_LEGEND_* command through the
    // message map, reaching the same handlers the buttons use.
    menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
    return 0;
}

// The key's message tells no modifier: the keyboard's state as of the key being handled says whether Ctrl is
// down.
LRESULT CDefinePrintLegendDialog::OnListKeyDown(WPARAM id, LPARAM virtualKey) {
    // Only the key code of A with Ctrl held toggles the list the key came from.
    if (!CanAct() || virtualKey != 'A' || !QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier))
        return 0;
    if (static_cast<int>(id) == IDC_LEGEND_ANALOG)
        Analog().ToggleAll(SetFlag());
    else if (static_cast<int>(id) == IDC_LEGEND_DIGITAL)
        Digital().ToggleAll(SetFlag());
    return 0;
}

// Each of the four whole-list handlers checks CanAct itself, because menu commands reach it
// directly and not through OnButtonClicked.
void CDefinePrintLegendDialog::OnSelectAllAnalog() {
    if (CanAct())
        Analog().SelectAll(TRUE, SetFlag());
}

void CDefinePrintLegendDialog::OnClearAnalog() {
    if (CanAct())
        Analog().SelectAll(FALSE, SetFlag());
}

void CDefinePrintLegendDialog::OnSelectAllDigital() {
    if (CanAct())
        Digital().SelectAll(TRUE, SetFlag());
}

void CDefinePrintLegendDialog::OnClearDigital() {
    if (CanAct())
        Digital().SelectAll(FALSE, SetFlag());
}
