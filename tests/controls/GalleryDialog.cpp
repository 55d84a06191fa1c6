/*
 * Builds and fills the control gallery dialog. The constructor seeds the two profiles that the
 * profile combo reads. DoDataExchange binds each member to its template item by id. OnInitDialog
 * gives every control sample values, then records each member's geometry in m_boundPlaces. That
 * recording walks Members, so a new control must be added to Members, DoDataExchange and the
 * header together, or the tests will not check it. The two sample icons are built once, on first
 * use, and kept in function-local statics.
 */
#include "tests/controls/GalleryDialog.h"

#include "platform/core/DeviceContext.h"
#include "platform/core/IconImage.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "tests/controls/GalleryTemplate.h"

#include <string>

namespace {

// A 16 x 16 picture: a dotted grid on the toggle, a pointer on the radio button.
IconImage SampleIcon(bool grid) {
    // The icon starts with all 256 pixels (16 × 16, row by row) set to zero, and only inked pixels
    // are written below.
    IconImage icon{16, 16, std::vector<std::uint32_t>(256, 0)};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Grid: a pixel is inked when x or y is a multiple of 5 and x + y is even, so (5, 3)
            // is inked and (5, 2) is not. Pointer: a wedge with rows 2 to 13 and x from 3 up to y
            // + 1, capped at 11; row 2 holds only x = 3.
            const bool ink = grid ? (x % 5 == 0 || y % 5 == 0) && (x + y) % 2 == 0
                                  : x >= 3 && y >= 2 && x - 3 <= (y - 2) && y < 14 && x < 12;
            if (ink)
                icon.pixels[static_cast<std::size_t>(y) * 16 + x] = grid ? 0xFF1060C0u : 0xFF202020u;
        }
    return icon;
}

const IconImage& GridIcon() {
    // A function-local static is built once, on the first call, and lives until program exit, so
    // the pointer handed to SetIcon stays valid for the dialog's whole life.
    static const IconImage icon = SampleIcon(true);
    return icon;
}

const IconImage& PointerIcon() {
    static const IconImage icon = SampleIcon(false);
    return icon;
}

} // namespace

CGalleryDialog::CGalleryDialog(CWnd* parent) : CDialog(IDD_CONTROL_GALLERY, parent) {
    // The ids are 1 and 2; SelectProfile(2) in OnInitDialog picks the second entry.
    m_profiles[0] = {1, "Фидер 10 кВ"};
    m_profiles[1] = {2, "Двигатель насоса"};
}

// Lists the same 20 members, in the same order, as DoDataExchange binds them; the tests and the
// geometry record in OnInitDialog both walk this list.
std::vector<CWnd*> CGalleryDialog::Members() {
    return {&m_pushButton, &m_colorButton, &m_flatColorButton, &m_toggleButton, &m_radioButton,
            &m_checkBox,   &m_edit,        &m_numberEdit,      &m_numberSpin,   &m_flatNumberEdit,
            &m_flatSpin,   &m_lineWidth,   &m_lineStyle,       &m_channelCombo, &m_profileCombo,
            &m_calcType,   &m_channelList, &m_colorList,       &m_valueList,    &m_hyperLink};
}

void CGalleryDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_GALLERY_PUSH_BUTTON, m_pushButton);
    DDX_Control(pDX, IDC_GALLERY_COLOR_BUTTON, m_colorButton);
    DDX_Control(pDX, IDC_GALLERY_FLAT_COLOR_BUTTON, m_flatColorButton);
    DDX_Control(pDX, IDC_GALLERY_FLAT_TOGGLE_BUTTON, m_toggleButton);
    DDX_Control(pDX, IDC_GALLERY_FLAT_RADIO_BUTTON, m_radioButton);
    DDX_Control(pDX, IDC_GALLERY_CHECK_BOX, m_checkBox);
    DDX_Control(pDX, IDC_GALLERY_EDIT, m_edit);
    DDX_Control(pDX, IDC_GALLERY_FR_EDIT, m_numberEdit);
    DDX_Control(pDX, IDC_GALLERY_FR_SPIN, m_numberSpin);
    DDX_Control(pDX, IDC_GALLERY_FLAT_FR_EDIT, m_flatNumberEdit);
    DDX_Control(pDX, IDC_GALLERY_FLAT_SPIN, m_flatSpin);
    DDX_Control(pDX, IDC_GALLERY_LINE_WIDTH_COMBO, m_lineWidth);
    DDX_Control(pDX, IDC_GALLERY_LINE_STYLE_COMBO, m_lineStyle);
    DDX_Control(pDX, IDC_GALLERY_CHANNEL_COMBO, m_channelCombo);
    DDX_Control(pDX, IDC_GALLERY_PROFILE_COMBO, m_profileCombo);
    DDX_Control(pDX, IDC_GALLERY_CALC_TYPE_COMBO, m_calcType);
    DDX_Control(pDX, IDC_GALLERY_CHANNEL_LIST, m_channelList);
    DDX_Control(pDX, IDC_GALLERY_CL_LIST, m_colorList);
    DDX_Control(pDX, IDC_GALLERY_REPORT_LIST, m_valueList);
    DDX_Control(pDX, IDC_GALLERY_HYPERLINK, m_hyperLink);
}

BOOL CGalleryDialog::OnInitDialog() {
    // The base runs first, so the controls filled below are already bound to their template
    // windows.
    CDialog::OnInitDialog();

    const std::string pushTip = "Нажмите и держите";
    m_pushButton.SetToolTip(&pushTip, TRUE);
    m_colorButton.SetColor(RGB(0, 128, 0));
    m_flatColorButton.SetColor(RGB(255, 0, 0));
    m_toggleButton.SetIcon(&GridIcon());
    m_toggleButton.SetState(TRUE);
    m_radioButton.SetIcon(&PointerIcon());

    m_numberEdit.SetDecimals(2);
    m_numberEdit.SetStep(0.5);
    m_numberEdit.SetValue(1.0);
    // Only the flat edit is handed its spin here; the plain number edit's spin finds its buddy
    // through the template's UDS_AUTOBUDDY style.
    m_flatNumberEdit.SetSpin(&m_flatSpin);
    m_flatNumberEdit.SetDecimals(2);
    m_flatNumberEdit.SetStep(0.1);
    m_flatNumberEdit.SetValue(0.5);

    // The names pair with the channel numbers below by position: analog 0 to 2 and digital 32 to
    // 33. The counts 3 and 2 passed to SetChannels must match these array lengths.
    const std::string analog[] = {"Ua", "Ub", "Uc"};
    const std::string digital[] = {"Пуск", "Отключение"};
    const int analogChannels[] = {0, 1, 2};
    const int digitalChannels[] = {32, 33};
    m_lineWidth.InitItems();
    m_lineWidth.SetLineWidth(2);
    m_lineStyle.InitItems();
    m_lineStyle.SetLineStyle(PS_DASH);
    m_channelCombo.SetChannels(3, analog, 2, digital);
    m_channelCombo.SelectChannel(1);
    // The profile count is taken from the array, so adding a profile only needs a larger
    // m_profiles.
    m_profileCombo.SetProfiles(m_profiles.data(), static_cast<int>(m_profiles.size()));
    m_profileCombo.SelectProfile(2);
    m_calcType.InitItems();
    m_calcType.SetType(2);

    m_channelList.SetChannels(3, analogChannels, analog, 2, digitalChannels, digital);
    m_colorList.AddItem({"Ua", RGB(200, 160, 0), TRUE});
    m_colorList.AddItem({"Ub", RGB(0, 160, 0), TRUE});
    m_colorList.AddItem({"Uc", RGB(200, 0, 0), FALSE});
    m_valueList.InitColumns();
    m_valueList.AddChannel("Ua", "кВ", 5.7735, RGB(200, 160, 0));
    m_valueList.AddChannel("Ub", "кВ", -2.8868, RGB(0, 160, 0));
    m_valueList.AddChannel("Ia", "А", 412.5, RGB(0, 0, 200));
    m_hyperLink.SetURL("https://example.org/");
    // Geometry is recorded last, once every control has its content, so it shows where binding
    // placed each control before any later resizing.
    for (CWnd* member : Members())
        m_boundPlaces[member] = member->Widget()->geometry();
    return TRUE;
}
