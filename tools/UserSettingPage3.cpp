/*
 * Binds the interface page's controls to the record through two tables. Each row pairs a control
 * id with a pointer to the record member it edits and a tooltip. OnInitDialog loads each colour
 * button and check box from its member. OnButtonClicked finds the clicked id in the tables and
 * writes that control's value back, so the record changes on every click. Rows are matched to
 * ColorButtons and CheckBoxes by position alone, so each table and its array must list the
 * controls in the same order. The scale style combo box is handled apart, on its own selection
 * message.
 */
#include "tools/UserSettingPage3.h"

#include "controls/KorvToolTip.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/settings/UserSettings.h"

#include <array>

namespace {

// Each colour button with the record's field it edits, in the order of ColorButtons.
struct ColorField {
    int id;
    // A pointer to a member: m_settings->*field reads or writes that colour in the caller's
    // record.
    COLORREF UserSettings::*field;
    const char* tip;
};

constexpr std::array<ColorField, 4> kColorFields{{
    {IDC_USER_SETTING_VIEW_COLOR, &UserSettings::ViewColor, "Цвет фона при выводе на экран"},
    {IDC_USER_SETTING_VIEW_SCALE_COLOR, &UserSettings::ViewRuleTextAndScaleColor,
     "Цвет сетки и делений шкалы при выводе на экран"},
    {IDC_USER_SETTING_PRINT_COLOR, &UserSettings::PrnColor, "Цвет фона при выводе на печать"},
    {IDC_USER_SETTING_PRINT_SCALE_COLOR, &UserSettings::PrnRuleTextAndScaleColor,
     "Цвет сетки и делений шкалы при выводе на печать"},
}};

// Each check box with the record's field it edits (1 checked, 0 not), in the order of CheckBoxes.
struct CheckField {
    int id;
    // The check box's member holds an int, written back as 1 or 0.
    int UserSettings::*field;
    const char* tip;
};

constexpr std::array<CheckField, 4> kCheckFields{{
    {IDC_USER_SETTING_BLACK_PRINT, &UserSettings::BlackPrint, "Печать черными чернилами"},
    {IDC_USER_SETTING_REAL_VRULE, &UserSettings::RealVRule, "Шкала значений в абсолютных единицах"},
    {IDC_USER_SETTING_DRAW_SCALE, &UserSettings::DrawScale, "Отображать сетку"},
    {IDC_USER_SETTING_USE_GRAPH_STYLE, &UserSettings::UseGraphStyle,
     "При выводе графиков использовать стиль линии"},
}};

} // namespace

CUserSettingPage3::CUserSettingPage3(UserSettings* settings, CWnd* parent)
    : CDialog(IDD_USER_SETTING_PAGE3, parent), m_settings(settings) {}

const MessageMap* CUserSettingPage3::ThisMessageMap() {
    using Self = CUserSettingPage3;
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &Self::OnButtonClicked>(),
        OnRegisteredMessage<&UWM_KORV_COMBO_BOX_SELCHANGE, &Self::OnComboSelChange>(),
    };
    static constexpr MessageMap kMap{&CDialog::ThisMessageMap, kEntries};
    return &kMap;
}

void CUserSettingPage3::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_USER_SETTING_VIEW_COLOR, m_viewColor);
    DDX_Control(pDX, IDC_USER_SETTING_VIEW_SCALE_COLOR, m_viewScaleColor);
    DDX_Control(pDX, IDC_USER_SETTING_PRINT_COLOR, m_printColor);
    DDX_Control(pDX, IDC_USER_SETTING_PRINT_SCALE_COLOR, m_printScaleColor);
    DDX_Control(pDX, IDC_USER_SETTING_BLACK_PRINT, m_blackPrint);
    DDX_Control(pDX, IDC_USER_SETTING_REAL_VRULE, m_realVRule);
    DDX_Control(pDX, IDC_USER_SETTING_DRAW_SCALE, m_drawScale);
    DDX_Control(pDX, IDC_USER_SETTING_USE_GRAPH_STYLE, m_useGraphStyle);
    DDX_Control(pDX, IDC_USER_SETTING_SCALE_STYLE, m_scaleStyle);
}

// The order matches the rows of kColorFields; moving one without the other would put each colour
// into the wrong member.
std::array<CKorvColorButton*, 4> CUserSettingPage3::ColorButtons() {
    return {&m_viewColor, &m_viewScaleColor, &m_printColor, &m_printScaleColor};
}

// The order matches the rows of kCheckFields, entry by entry.
std::array<CKorvButton*, 4> CUserSettingPage3::CheckBoxes() {
    return {&m_blackPrint, &m_realVRule, &m_drawScale, &m_useGraphStyle};
}

bool CUserSettingPage3::CanAct() const {
    // Every one of the nine controls must exist, besides the record.
    return m_settings && m_viewColor.HasWindow() && m_viewScaleColor.HasWindow() &&
           m_printColor.HasWindow() && m_printScaleColor.HasWindow() && m_blackPrint.HasWindow() &&
           m_realVRule.HasWindow() && m_drawScale.HasWindow() && m_useGraphStyle.HasWindow() &&
           m_scaleStyle.HasWindow();
}

BOOL CUserSettingPage3::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!CanAct())
        return TRUE;
    for (std::size_t index = 0; index < kColorFields.size(); ++index) {
        CKorvColorButton& button = *ColorButtons()[index];
        // At index 2, for example, m_printColor shows the record's PrnColor with its print
        // background tooltip.
        button.SetColor(m_settings->*kColorFields[index].field);
        SetActiveToolTip(button, kColorFields[index].tip);
    }
    for (std::size_t index = 0; index < kCheckFields.size(); ++index) {
        CKorvButton& button = *CheckBoxes()[index];
        // Any non-zero value shows as checked: a stored 2 checks the box, and a later click on it
        // writes 1.
        button.SetCheck(m_settings->*kCheckFields[index].field != 0 ? 1 : 0);
        SetActiveToolTip(button, kCheckFields[index].tip);
    }
    // The combo box's items are filled before the record's style is selected among them.
    m_scaleStyle.InitItems();
    m_scaleStyle.SetLineStyle(m_settings->ScaleStyle);
    SetActiveToolTip(m_scaleStyle, "Стиль сетки");
    return TRUE;
}

LRESULT CUserSettingPage3::OnButtonClicked(WPARAM id, LPARAM) {
    if (!CanAct())
        return 0;
    // Every row of both tables is compared; an id that matches none, such as a click on the combo
    // box, changes nothing.
    for (std::size_t index = 0; index < kColorFields.size(); ++index)
        if (static_cast<int>(id) == kColorFields[index].id)
            m_settings->*kColorFields[index].field = ColorButtons()[index]->GetColor();
    for (std::size_t index = 0; index < kCheckFields.size(); ++index)
        if (static_cast<int>(id) == kCheckFields[index].id)
            m_settings->*kCheckFields[index].field = CheckBoxes()[index]->GetCheck() != 0 ? 1 : 0;
    return 0;
}

LRESULT CUserSettingPage3::OnComboSelChange(WPARAM id, LPARAM) {
    // Only the scale style combo box sets ScaleStyle; the page has no other combo box.
    if (CanAct() && static_cast<int>(id) == IDC_USER_SETTING_SCALE_STYLE)
        m_settings->ScaleStyle = m_scaleStyle.GetLineStyle();
    return 0;
}
