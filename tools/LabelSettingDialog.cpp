/*
 * Edits an array of LabelRecord in place through a multi-select label list, a name edit, a colour
 * button and two channel lists wrapped by ChannelFlagList. A change of the label selection calls
 * ShowSelection, which displays what the selected labels share. Renames, recolours and channel
 * changes are written to every selected record through Selection and BindSelected. Each handler
 * first checks CanAct. End clears the records pointer and the document before EndDialog, so
 * messages from closing controls find CanAct false. Popup menus for select-all and clear are built
 * in OnInitDialog and shown on right click.
 */
#include "tools/LabelSettingDialog.h"

#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/document/LabelRecord.h"
#include "session/document/TavikDoc.h"
#include "tools/LabelList.h"

#include <QGuiApplication>

#include <algorithm>
#include <string>

namespace {

// Whether the two records bind the same channels among count channels from first.
bool SameBindings(const LabelRecord& a, const LabelRecord& b, int first, int count) {
    for (int channel = first; channel < first + count; ++channel) {
        // Only bound versus unbound is compared: two different nonzero values count as the same
        // binding.
        if ((a.Channel[channel] != 0) != (b.Channel[channel] != 0))
            return false;
    }
    return true;
}

} // namespace

CLabelSettingDialog::CLabelSettingDialog(LabelRecord* records, int count, int index,
                                         const CTavikDoc* document, CWnd* parent)
    : CDialog(IDD_LABEL_SETTING_DIALOG, parent), m_records(records), m_count(count), m_index(index),
      m_document(document) {}

const MessageMap* CLabelSettingDialog::ThisMessageMap() {
    using Self = CLabelSettingDialog;
    // Registered messages carry the sending control's id in WPARAM. The OnCommand entries serve
    // the popup menu items built in BuildMenus.
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
        OnRegisteredMessage<&UWM_KORV_EDIT_CHANGE, &Self::OnEditChange>(),
        OnRegisteredMessage<&UWM_KORV_LIST_BOX_SELCHANGE, &Self::OnListSelChange>(),
        OnRegisteredMessage<&UWM_KORV_LIST_BOX_RBUTTONDOWN, &Self::OnListRightButtonDown>(),
        OnRegisteredMessage<&UWM_KORV_LIST_BOX_KEYDOWN, &Self::OnListKeyDown>(),
        OnCommand<ID_LABEL_SELECT_ALL_LABELS, &Self::OnSelectAllLabels>(),
        OnCommand<ID_LABEL_CLEAR_LABELS, &Self::OnClearLabels>(),
        OnCommand<ID_LABEL_SELECT_ALL_ANALOG, &Self::OnSelectAllAnalog>(),
        OnCommand<ID_LABEL_CLEAR_ANALOG, &Self::OnClearAnalog>(),
        OnCommand<ID_LABEL_SELECT_ALL_DIGITAL, &Self::OnSelectAllDigital>(),
        OnCommand<ID_LABEL_CLEAR_DIGITAL, &Self::OnClearDigital>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CLabelSettingDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LABEL_LIST, m_labelList);
    DDX_Control(pDX, IDC_LABEL_SELECT_ALL_LABELS, m_selectAllLabelsButton);
    DDX_Control(pDX, IDC_LABEL_CLEAR_LABELS, m_clearLabelsButton);
    DDX_Control(pDX, IDC_LABEL_NAME, m_nameEdit);
    DDX_Control(pDX, IDC_LABEL_COLOR, m_colorButton);
    DDX_Control(pDX, IDC_LABEL_ANALOG_CHANNELS, m_analogList);
    DDX_Control(pDX, IDC_LABEL_DIGITAL_CHANNELS, m_digitalList);
    DDX_Control(pDX, IDC_LABEL_SELECT_ALL_CHANNELS, m_selectAllChannelsButton);
    DDX_Control(pDX, IDC_LABEL_CLEAR_CHANNELS, m_clearChannelsButton);
    DDX_Control(pDX, IDC_LABEL_APPLY, m_applyButton);
    DDX_Control(pDX, IDC_LABEL_CANCEL, m_cancelButton);
}

BOOL CLabelSettingDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!CanAct())
        return TRUE;
    // The list must be filled and a row selected before ShowSelection, which reads the selection
    // to decide what to show.
    ListLabels();
    const LabelRecord& shown = m_records[m_index];
    // The channel lists start with the marks of records[index]; ShowSelection then recomputes them
    // from the whole selection.
    const auto bound = [&shown](int channel) { return shown.Channel[channel] != 0; };
    Analog().Fill(*m_document, m_document->GetAnalogChannelCount(), bound);
    Digital().Fill(*m_document, m_document->GetDigitalChannelCount(), bound);
    SetUpToolTips();
    BuildMenus();
    ShowSelection();
    return TRUE;
}

// Enter and Escape go through End too, so they also let go of the records.
void CLabelSettingDialog::OnOK() {
    End(IDOK);
}

void CLabelSettingDialog::OnCancel() {
    End(IDCANCEL);
}

void CLabelSettingDialog::End(int result) {
    m_records = nullptr;
    m_count = 0;
    m_index = 0;
    m_document = nullptr;
    EndDialog(result);
}

bool CLabelSettingDialog::CanAct() const {
    // The records must hold 1 to kLabelSlots entries, with index inside them. End zeroes these
    // fields, which makes this check fail from then on.
    if (!m_records || m_count < 1 || m_count > kLabelSlots || m_index < 0 || m_index >= m_count ||
        !m_document)
        return false;
    const CWnd* controls[] = {&m_labelList,           &m_selectAllLabelsButton,
                              &m_clearLabelsButton,   &m_nameEdit,
                              &m_colorButton,         &m_analogList,
                              &m_digitalList,         &m_selectAllChannelsButton,
                              &m_clearChannelsButton, &m_applyButton,
                              &m_cancelButton};
    // Every control must be attached, since the handlers use all of them.
    return std::ranges::all_of(controls, [](const CWnd* control) { return control->HasWindow(); });
}

ChannelFlagList CLabelSettingDialog::Analog() {
    return ChannelFlagList::Analog(m_analogList);
}

ChannelFlagList CLabelSettingDialog::Digital() {
    return ChannelFlagList::Digital(m_digitalList);
}

ChannelFlagList::SetFlag CLabelSettingDialog::BindSelected() {
    // The selection is read once, when BindSelected is called. The returned function writes to
    // those records however many channel flags it is given.
    return [this, selected = Selection()](int channel, int bound) {
        for (const int index : selected)
            m_records[index].Channel[channel] = bound;
    };
}

std::vector<int> CLabelSettingDialog::Selection() const {
    std::vector<int> selected = SelectedLabels(m_labelList);
    // Rows at or past m_count are dropped, so each kept index names a record in m_records.
    std::erase_if(selected, [this](int index) { return index >= m_count; });
    return selected;
}

void CLabelSettingDialog::ListLabels() {
    m_labelList.ResetContent();
    for (int index = 0; index < m_count; ++index)
        m_labelList.AddString(m_records[index].Name);
    // On the freshly filled list this selects only the starting label.
    m_labelList.SetSel(m_index);
}

void CLabelSettingDialog::BuildMenus() {
    const struct {
        CMenu& Menu;
        UINT SelectAll;
        UINT Clear;
    } menus[] = {{m_labelMenu, ID_LABEL_SELECT_ALL_LABELS, ID_LABEL_CLEAR_LABELS},
                 {m_analogMenu, ID_LABEL_SELECT_ALL_ANALOG, ID_LABEL_CLEAR_ANALOG},
                 {m_digitalMenu, ID_LABEL_SELECT_ALL_DIGITAL, ID_LABEL_CLEAR_DIGITAL}};
    for (const auto& menu : menus) {
        // A menu already created is left as it is, so running this again adds no duplicate items.
        if (menu.Menu.HasMenu())
            continue;
        menu.Menu.CreatePopupMenu();
        menu.Menu.AppendMenu(MF_STRING, menu.SelectAll, "Выделить все");
        menu.Menu.AppendMenu(MF_STRING, menu.Clear, "Очистить выделение");
    }
}

void CLabelSettingDialog::SetUpToolTips() {
    SetActiveToolTip(m_labelList, "Список меток");
    SetActiveToolTip(m_selectAllLabelsButton, "Выделить все");
    SetActiveToolTip(m_clearLabelsButton, "Очистить все");
    SetActiveToolTip(m_nameEdit, "Имя метки");
    SetActiveToolTip(m_colorButton, "Цвет метки");
    SetActiveToolTip(m_analogList, "Привязанные к метке аналоговые каналы");
    SetActiveToolTip(m_digitalList, "Привязанные к метке цифровые каналы");
    SetActiveToolTip(m_selectAllChannelsButton, "Выделить все");
    SetActiveToolTip(m_clearChannelsButton, "Очистить все");
    SetActiveToolTip(m_applyButton, "Применить");
    SetActiveToolTip(m_cancelButton, "Отмена");
}

// The first selected label's name, colour and bindings, each kept only while every other selected label
// shares it.
void CLabelSettingDialog::ShowSelection() {
    const std::vector<int> selected = Selection();
    // With nothing selected, the controls keep what they last showed.
    if (selected.empty())
        return;
    const LabelRecord& first = m_records[selected.front()];
    std::string name = first.Name;
    COLORREF color = first.Color;
    bool commonAnalog = true;
    bool commonDigital = true;
    for (const int index : selected) {
        const LabelRecord& other = m_records[index];
        // The comparison is always against the first label, so once any name differs the name
        // stays empty. For names A, B, A the name is cleared at B and not restored.
        if (other.Name != first.Name)
            name.clear();
        if (other.Color != first.Color)
            color = GetSysColor(COLOR_GRAYTEXT);
        // The analog range is channels 0 .. kAnalogSlots - 1. The digital range follows it,
        // kDigitalSlots long.
        commonAnalog = commonAnalog && SameBindings(first, other, 0, kAnalogSlots);
        commonDigital = commonDigital && SameBindings(first, other, kAnalogSlots, kDigitalSlots);
    }
    // Writing through m_nameUpdate lets OnEditChange recognise this change as the dialog's own and
    // skip renaming.
    m_nameUpdate.Write([&] { m_nameEdit.SetWindowText(name); });
    m_colorButton.SetColor(color);
    ShowMarks(Analog(), first, commonAnalog);
    ShowMarks(Digital(), first, commonDigital);
}

void CLabelSettingDialog::ShowMarks(ChannelFlagList channels, const LabelRecord& first, bool common) {
    for (int entry = 0; entry < channels.Count(); ++entry)
        channels.ShowFlag(entry, common && first.Channel[channels.FirstChannel() + entry] != 0);
}

void CLabelSettingDialog::RenameSelected() {
    // This runs on each edit change, so every keystroke renames all selected labels.
    const std::string name = m_nameEdit.GetWindowText();
    for (const int index : Selection()) {
        m_records[index].Name = name;
        // Deleting and reinserting the row at the same index keeps the list order but drops the
        // row's selection, which SetSel then restores.
        m_labelList.DeleteString(index);
        m_labelList.InsertString(index, name);
        m_labelList.SetSel(index);
    }
}

void CLabelSettingDialog::RecolorSelected() {
    // The colour is taken from the button after its click and written to each selected record.
    const COLORREF color = m_colorButton.GetColor();
    for (const int index : Selection())
        m_records[index].Color = color;
}

void CLabelSettingDialog::ToggleAllLabels() {
    const int count = m_labelList.GetCount();
    if (count <= 0)
        return;
    // When every row is selected, the selection shrinks to row 0, so one label always stays shown.
    // For example, three rows all selected leave only row 0. Otherwise SetSel(-1) selects every
    // row.
    if (m_labelList.GetSelCount() == count) {
        m_labelList.SetSel(-1, FALSE);
        m_labelList.SetSel(0);
    } else {
        m_labelList.SetSel(-1);
    }
    ShowSelection();
}

LRESULT CLabelSettingDialog::OnButtonClicked(WPARAM id, LPARAM) {
    if (!CanAct())
        return 0;
    switch (static_cast<int>(id)) {
    case IDC_LABEL_SELECT_ALL_LABELS:
        OnSelectAllLabels();
        break;
    case IDC_LABEL_CLEAR_LABELS:
        OnClearLabels();
        break;
    case IDC_LABEL_COLOR:
        RecolorSelected();
        break;
    // The single channel buttons act on both the analog and the digital list.
    case IDC_LABEL_SELECT_ALL_CHANNELS:
        OnSelectAllAnalog();
        OnSelectAllDigital();
        break;
    case IDC_LABEL_CLEAR_CHANNELS:
        OnClearAnalog();
        OnClearDigital();
        break;
    // Apply ends the dialog with IDOK, the result on which the caller copies the records back.
    case IDC_LABEL_APPLY:
        End(IDOK);
        break;
    case IDC_LABEL_CANCEL:
        End(IDCANCEL);
        break;
    default:
        break;
    }
    return 0;
}

// The dialog's own writes of the name are shown, not taken as the user's renaming.
LRESULT CLabelSettingDialog::OnEditChange(WPARAM id, LPARAM) {
    // IsOwn is tested before CanAct, so ShowSelection's own writes never rename.
    if (static_cast<int>(id) != IDC_LABEL_NAME || m_nameUpdate.IsOwn() || !CanAct())
        return 0;
    RenameSelected();
    return 0;
}

LRESULT CLabelSettingDialog::OnListSelChange(WPARAM id, LPARAM) {
    if (!CanAct())
        return 0;
    switch (static_cast<int>(id)) {
    case IDC_LABEL_LIST:
        ShowSelection();
        break;
    case IDC_LABEL_ANALOG_CHANNELS:
        // A change in a channel list writes each flag to every selected label.
        Analog().Apply(BindSelected());
        break;
    case IDC_LABEL_DIGITAL_CHANNELS:
        Digital().Apply(BindSelected());
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CLabelSettingDialog::OnListRightButtonDown(WPARAM id, LPARAM point) {
    // point carries a pointer to a CPoint; a null one shows no menu.
    if (!CanAct() || !point)
        return 0;
    CMenu* menu = nullptr;
    switch (static_cast<int>(id)) {
    case IDC_LABEL_LIST:
        menu = &m_labelMenu;
        break;
    case IDC_LABEL_ANALOG_CHANNELS:
        menu = &m_analogMenu;
        break;
    case IDC_LABEL_DIGITAL_CHANNELS:
        menu = &m_digitalMenu;
        break;
    default:
        // Only the three lists have menus; any other id is ignored.
        return 0;
    }
    if (!menu->HasMenu())
        return 0;
    const CPoint at = *reinterpret_cast<const CPoint*>(point);
    menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
    return 0;
}

// The key's message tells no modifier: the keyboard's state as of the key being handled says whether Ctrl is
// down.
LRESULT CLabelSettingDialog::OnListKeyDown(WPARAM id, LPARAM virtualKey) {
    // Only Ctrl+A is handled. The key code is compared with the upper-case character, as virtual
    // key codes for letters are.
    if (!CanAct() || virtualKey != 'A' || !QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier))
        return 0;
    switch (static_cast<int>(id)) {
    case IDC_LABEL_LIST:
        ToggleAllLabels();
        break;
    case IDC_LABEL_ANALOG_CHANNELS:
        Analog().ToggleAll(BindSelected());
        break;
    case IDC_LABEL_DIGITAL_CHANNELS:
        Digital().ToggleAll(BindSelected());
        break;
    default:
        break;
    }
    return 0;
}

void CLabelSettingDialog::OnSelectAllLabels() {
    // These handlers also run directly from menu commands, so they check CanAct themselves.
    if (!CanAct() || m_labelList.GetCount() <= 0)
        return;
    // An index of -1 applies SetSel to every row.
    m_labelList.SetSel(-1);
    ShowSelection();
}

void CLabelSettingDialog::OnClearLabels() {
    if (!CanAct() || m_labelList.GetCount() <= 0)
        return;
    m_labelList.SetSel(-1, FALSE);
    // Row 0 is selected again after clearing, so a label is always shown.
    m_labelList.SetSel(0);
    ShowSelection();
}

void CLabelSettingDialog::OnSelectAllAnalog() {
    if (CanAct())
        Analog().SelectAll(TRUE, BindSelected());
}

void CLabelSettingDialog::OnClearAnalog() {
    if (CanAct())
        Analog().SelectAll(FALSE, BindSelected());
}

void CLabelSettingDialog::OnSelectAllDigital() {
    if (CanAct())
        Digital().SelectAll(TRUE, BindSelected());
}

void CLabelSettingDialog::OnClearDigital() {
    if (CanAct())
        Digital().SelectAll(FALSE, BindSelected());
}
