/*
 * Implements a property page that edits the same per-channel settings for one or many channels at
 * once. SetChannels supplies the list lines and one field per setting; each field names its
 * control kind, its control id and the values read and written through ReadChannelValue and
 * WriteChannelValue. Fields shown in edits get their own controls created in SetChannels and bound
 * in DoDataExchange, so SetChannels, like SetModules, has to come before the page is initialised.
 * Selecting lines shows the values that all selected channels share and blanks the rest, and any
 * change the user makes in a control is written at once to every selected channel.
 */
#include "card/ui/MultiChannelPage.h"

#include "controls/KorvToolTip.h"
#include "platform/core/Cp1251.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/SystemColors.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"

#include <QGuiApplication>

#include <algorithm>
#include <utility>

namespace {

// Ctrl+A is recognised as the virtual key 'A' while the keyboard reports Ctrl held.
constexpr int kCtrlAKey = 'A';

bool IsEdit(ChannelControl control) {
    return control == ChannelControl::Number || control == ChannelControl::Text;
}

// A value holding any other alternative reads as 0, so a double given to an integer field shows as
// 0.
std::int64_t IntegerOf(const ChannelValue& value) {
    const auto* integer = std::get_if<std::int64_t>(&value);
    return integer ? *integer : 0;
}

} // namespace

CMultiChannelPage::CMultiChannelPage(int templateId) : CPropertyPage(templateId) {}

CMultiChannelPage::~CMultiChannelPage() {
    if (m_popupMenu.HasMenu())
        m_popupMenu.DestroyMenu();
}

void CMultiChannelPage::SetChannels(std::vector<std::string> lines, std::vector<ChannelField> fields) {
    m_lines = std::move(lines);
    m_fields = std::move(fields);
    // The edits are rebuilt on each call, so their field pointers always point into the current
    // m_fields.
    m_edits.clear();
    for (const ChannelField& field : m_fields) {
        if (!IsEdit(field.control))
            continue;
        auto edit = std::make_unique<FieldEdit>();
        edit->field = &field;
        // Number fields get an edit with a spin and text fields a plain edit; later casts to
        // CKorvFREditWithSpin rely on this pairing.
        if (field.control == ChannelControl::Number) {
            edit->edit = std::make_unique<CKorvFREditWithSpin>();
            edit->spin = std::make_unique<CKorvSpinButtonCtrl>();
        } else {
            edit->edit = std::make_unique<CKorvEdit>();
        }
        m_edits.push_back(std::move(edit));
    }
}

void CMultiChannelPage::SetModules(const ModuleRecord* modules, int count) {
    m_modules = modules;
    // A null array gives no modules whatever count says, and a negative count is clamped to 0.
    m_moduleCount = modules ? std::max(count, 0) : 0;
}

const MessageMap* CMultiChannelPage::ThisMessageMap() {
    using Self = CMultiChannelPage;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_LIST_BOX_SELCHANGE, &Self::OnListSelChange>(),
        OnRegisteredMessage<&UWM_KORV_LIST_BOX_RBUTTONDOWN, &Self::OnListRButtonDown>(),
        OnRegisteredMessage<&UWM_KORV_LIST_BOX_KEYDOWN, &Self::OnListKeyDown>(),
        OnCommand<ID_CHANNEL_PAGE_SELECT_ALL, &Self::OnSelectAll>(),
        OnCommand<ID_CHANNEL_PAGE_CLEAR_SELECTION, &Self::OnClearSelection>(),
        OnRegisteredMessage<&UWM_KORV_COMBO_BOX_SELCHANGE, &Self::OnComboSelChange>(),
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
        OnRegisteredMessage<&UWM_KORV_EDIT_CHANGE, &Self::OnEditChange>(),
    };
    static constexpr MessageMap kMap{&CPropertyPage::ThisMessageMap, kEntries};
    return &kMap;
}

void CMultiChannelPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHANNEL_PAGE_LIST, m_list);
    DDX_Control(pDX, IDC_CHANNEL_PAGE_LINE_WIDTH, m_lineWidthCombo);
    DDX_Control(pDX, IDC_CHANNEL_PAGE_LINE_STYLE, m_lineStyleCombo);
    DDX_Control(pDX, IDC_CHANNEL_PAGE_COLOR, m_colorButton);
    DDX_Control(pDX, IDC_CHANNEL_PAGE_VISIBLE, m_visibleBox);
    // The module combo is bound only when a Module field exists, under that field's control id.
    if (const ChannelField* module = FieldOf(ChannelControl::Module))
        DDX_Control(pDX, module->id, m_moduleCombo);
    for (const auto& edit : m_edits) {
        DDX_Control(pDX, edit->field->id, *edit->edit);
        if (edit->spin)
            DDX_Control(pDX, edit->field->spinId, *edit->spin);
    }
}

bool CMultiChannelPage::ControlsExist() const {
    const CWnd* controls[] = {&m_list, &m_lineWidthCombo, &m_lineStyleCombo, &m_colorButton, &m_visibleBox};
    // The optional controls count only when their fields exist, so a page without a Module field
    // passes without a module combo window.
    return std::ranges::all_of(controls, [](const CWnd* control) { return control->HasWindow(); }) &&
           (!FieldOf(ChannelControl::Module) || m_moduleCombo.HasWindow()) &&
           std::ranges::all_of(m_edits, [](const auto& edit) {
               return edit->edit->HasWindow() && (!edit->spin || edit->spin->HasWindow());
           });
}

bool CMultiChannelPage::CanAct() const {
    // With no lines nothing is shown or applied, whatever the controls hold.
    return !m_lines.empty() && ControlsExist();
}

const ChannelField* CMultiChannelPage::FieldOf(ChannelControl control) const {
    // When several fields share a control kind or id, the first in m_fields is the one found.
    const auto found = std::ranges::find(m_fields, control, &ChannelField::control);
    return found == m_fields.end() ? nullptr : &*found;
}

const ChannelField* CMultiChannelPage::FieldOf(int id) const {
    const auto found = std::ranges::find(m_fields, id, &ChannelField::id);
    return found == m_fields.end() ? nullptr : &*found;
}

CMultiChannelPage::FieldEdit* CMultiChannelPage::EditOf(int id) {
    const auto found =
        std::ranges::find_if(m_edits, [id](const auto& edit) { return edit->field->id == id; });
    return found == m_edits.end() ? nullptr : found->get();
}

BOOL CMultiChannelPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (!ControlsExist())
        return TRUE;
    SetActiveToolTip(m_list, "Список каналов");
    SetActiveToolTip(m_lineWidthCombo, "Толщина линии графика");
    SetActiveToolTip(m_lineStyleCombo, "Тип линии графика");
    SetActiveToolTip(m_colorButton, "Цвет графика");
    SetActiveToolTip(m_visibleBox, "Отображать график");
    if (const ChannelField* module = FieldOf(ChannelControl::Module))
        SetActiveToolTip(m_moduleCombo, module->toolTip);
    for (const auto& edit : m_edits)
        SetActiveToolTip(*edit->edit, edit->field->toolTip);
    // Without lines the page shows no values and never builds the popup menu, so a right click
    // does nothing.
    if (m_lines.empty())
        return TRUE;
    SetUpControls();
    SelectOnlyLine(0);
    ShowSelection();
    // The menu is built only once, even if the page is initialised again.
    if (!m_popupMenu.HasMenu()) {
        m_popupMenu.CreatePopupMenu();
        m_popupMenu.AppendMenu(MF_STRING, ID_CHANNEL_PAGE_SELECT_ALL, "Выделить все");
        m_popupMenu.AppendMenu(MF_STRING, ID_CHANNEL_PAGE_CLEAR_SELECTION, "Очистить выделение");
    }
    return TRUE;
}

// Without a field behind them the line combos stand for the views' thin solid line and take no choice.
void CMultiChannelPage::SetUpControls() {
    m_list.ResetContent();
    for (const std::string& line : m_lines)
        m_list.AddString(line);
    m_lineWidthCombo.ResetContent();
    m_lineWidthCombo.InitItems();
    m_lineStyleCombo.ResetContent();
    m_lineStyleCombo.InitItems();
    // Without a field the combo is fixed at width 1 and disabled, so it raises no choice to apply.
    if (!FieldOf(ChannelControl::LineWidth)) {
        m_lineWidthCombo.SetLineWidth(1);
        m_lineWidthCombo.EnableWindow(FALSE);
    }
    if (!FieldOf(ChannelControl::LineStyle)) {
        m_lineStyleCombo.SetLineStyle(PS_SOLID);
        m_lineStyleCombo.EnableWindow(FALSE);
    }
    if (FieldOf(ChannelControl::Module))
        m_moduleCombo.SetModules(m_modules, m_moduleCount);
    for (const auto& edit : m_edits) {
        if (edit->field->control != ChannelControl::Number)
            continue;
        // The cast holds because SetChannels created every Number field's edit as a
        // CKorvFREditWithSpin.
        auto& number = static_cast<CKorvFREditWithSpin&>(*edit->edit);
        number.SetDecimals(edit->field->decimals);
        number.SetStep(edit->field->step);
    }
}

void CMultiChannelPage::SelectOnlyLine(int line) {
    // Index -1 with FALSE deselects every line before the one line is selected.
    m_list.SetSel(-1, FALSE);
    m_list.SetSel(line);
}

void CMultiChannelPage::ShowChannel(int channel) {
    // A channel outside the list, or a page that cannot act, leaves the selection unchanged.
    if (!CanAct() || channel < 0 || channel >= m_list.GetCount())
        return;
    SelectOnlyLine(channel);
    m_list.scrollToItem(m_list.item(channel));
    ShowSelection();
}

// The first selected channel is the reference; a field shows its value only where every other selected
// channel has the same.
void CMultiChannelPage::ShowSelection() {
    const std::vector<int> selected = m_list.GetSelItems();
    if (selected.empty())
        return;
    const DWORD boxStyle = m_visibleBox.GetStyle() & ~BS_TYPEMASK;
    // Several channels may disagree, so the box becomes three-state to show the mixed state; a
    // single channel gets a plain two-state box. The old button type bits are cleared first so the
    // two styles never mix.
    m_visibleBox.SetStyle(boxStyle | (selected.size() > 1 ? BS_AUTO3STATE : BS_AUTOCHECKBOX));
    for (const ChannelField& field : m_fields) {
        // For example, with channels 2 and 5 selected and widths 1 and 3, the values differ, so
        // the width combo is blanked to 0.
        const ChannelValue reference = ReadChannelValue(field.values, selected.front());
        const bool agree = std::ranges::all_of(
            selected, [&](int channel) { return ReadChannelValue(field.values, channel) == reference; });
        ShowValue(field, reference, !agree);
    }
}

void CMultiChannelPage::ShowValue(const ChannelField& field, const ChannelValue& value, bool blank) {
    switch (field.control) {
    case ChannelControl::LineWidth:
        // Blank values show as width 0, style PS_NULL, the system gray text colour, an
        // indeterminate box, and the first module entry.
        m_lineWidthCombo.SetLineWidth(blank ? 0 : static_cast<int>(IntegerOf(value)));
        break;
    case ChannelControl::LineStyle:
        m_lineStyleCombo.SetLineStyle(blank ? PS_NULL : static_cast<int>(IntegerOf(value)));
        break;
    case ChannelControl::Color:
        m_colorButton.SetColor(blank ? GetSysColor(COLOR_GRAYTEXT) : static_cast<COLORREF>(IntegerOf(value)));
        break;
    case ChannelControl::Visible:
        m_visibleBox.SetCheck(blank                   ? BST_INDETERMINATE
                              : IntegerOf(value) != 0 ? BST_CHECKED
                                                      : BST_UNCHECKED);
        break;
    case ChannelControl::Module: {
        // A module value that is not a double shows the first entry, as a blank one does.
        const auto* coefficient = std::get_if<double>(&value);
        if (blank || !coefficient)
            m_moduleCombo.SetCurSel(0);
        else
            m_moduleCombo.SelectModule(*coefficient);
        break;
    }
    case ChannelControl::Number:
    case ChannelControl::Text:
        if (FieldEdit* edit = EditOf(field.id))
            ShowEdit(*edit, value, blank);
        break;
    }
}

void CMultiChannelPage::ShowEdit(FieldEdit& edit, const ChannelValue& value, bool blank) {
    // Written under the field's own update guard, so OnEditChange does not apply the shown value
    // back to the channels.
    edit.ownUpdate.Write([&] {
        if (blank)
            edit.edit->SetWindowText("");
        else if (const auto* number = std::get_if<double>(&value))
            static_cast<CKorvFREditWithSpin&>(*edit.edit).SetValue(*number);
        else if (const auto* text = std::get_if<std::string>(&value))
            edit.edit->SetWindowText(*text);
    });
}

void CMultiChannelPage::Apply(const ChannelField& field, const ChannelValue& value) {
    const std::vector<int> selected = m_list.GetSelItems();
    // Every selected channel gets the same value, whatever each held before.
    for (const int channel : selected)
        WriteChannelValue(field.values, channel, value);
    if (!field.namesListLine)
        return;
    // The list shows the name as the channel now has it, still selected.
    for (const int channel : selected) {
        const ChannelValue stored = ReadChannelValue(field.values, channel);
        // Deleting and reinserting a line drops its selection, so it is selected again; the value
        // is read back after writing, and std::get requires it to be a string for a field that
        // names list lines.
        m_list.DeleteString(channel);
        m_list.InsertString(channel, std::get<std::string>(stored));
        m_list.SetSel(channel);
    }
}

LRESULT CMultiChannelPage::OnListSelChange(WPARAM, LPARAM) {
    if (CanAct())
        ShowSelection();
    return 0;
}

LRESULT CMultiChannelPage::OnListRButtonDown(WPARAM, LPARAM point) {
    if (!CanAct() || !point || !m_popupMenu.HasMenu())
        return 0;
    // LPARAM carries a pointer to the click point; a null pointer was already turned away above.
    const CPoint at = *reinterpret_cast<const CPoint*>(point);
    m_popupMenu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
    return 0;
}

// The key's message tells no modifier: the keyboard's state as of the key being handled says whether Ctrl is
// down.
LRESULT CMultiChannelPage::OnListKeyDown(WPARAM, LPARAM virtualKey) {
    if (!CanAct() || virtualKey != kCtrlAKey ||
        !QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier))
        return 0;
    if (m_list.GetSelCount() == m_list.GetCount())
        SelectOnlyLine(0);
    else
        m_list.SetSel(-1);
    ShowSelection();
    return 0;
}

void CMultiChannelPage::OnSelectAll() {
    if (!CanAct())
        return;
    // Index -1 with the default selection flag selects every line.
    m_list.SetSel(-1);
    ShowSelection();
}

void CMultiChannelPage::OnClearSelection() {
    if (!CanAct())
        return;
    SelectOnlyLine(0);
    ShowSelection();
}

LRESULT CMultiChannelPage::OnComboSelChange(WPARAM id, LPARAM) {
    // Combos are matched to fields by control id, so a combo without a field behind it changes
    // nothing.
    const ChannelField* field = FieldOf(static_cast<int>(id));
    if (!field || !CanAct())
        return 0;
    switch (field->control) {
    case ChannelControl::LineWidth:
        Apply(*field, std::int64_t{m_lineWidthCombo.GetLineWidth()});
        break;
    case ChannelControl::LineStyle:
        Apply(*field, std::int64_t{m_lineStyleCombo.GetLineStyle()});
        break;
    case ChannelControl::Module:
        Apply(*field, m_moduleCombo.GetSelectedModule());
        break;
    default:
        break;
    }
    return 0;
}

// The indeterminate state of the check box counts as checked.
LRESULT CMultiChannelPage::OnButtonClicked(WPARAM id, LPARAM) {
    const ChannelField* field = FieldOf(static_cast<int>(id));
    if (!field || !CanAct())
        return 0;
    if (field->control == ChannelControl::Color)
        Apply(*field, std::int64_t{m_colorButton.GetColor()});
    else if (field->control == ChannelControl::Visible)
        Apply(*field, std::int64_t{m_visibleBox.GetCheck() == BST_UNCHECKED ? 0 : 1});
    return 0;
}

LRESULT CMultiChannelPage::OnEditChange(WPARAM id, LPARAM) {
    FieldEdit* edit = EditOf(static_cast<int>(id));
    if (!edit || edit->ownUpdate.IsOwn() || !CanAct())
        return 0;
    const ChannelField& field = *edit->field;
    if (field.control == ChannelControl::Number) {
        // A Number field applies the edit's parsed value as a double.
        Apply(field, static_cast<CKorvFREditWithSpin&>(*edit->edit).GetValue());
        return 0;
    }
    std::string text = edit->edit->GetWindowText();
    // Only the stored value is cut to field.maxChars with platform::Utf8Left; the edit keeps the
    // longer text, and a limit of zero or less means no cut.
    if (field.maxChars > 0)
        text = std::string(platform::Utf8Left(text, field.maxChars));
    Apply(field, std::move(text));
    return 0;
}
