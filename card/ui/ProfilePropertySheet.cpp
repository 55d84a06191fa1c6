/*
 * Builds the three-page profile sheet around one record and runs it modally.
 */
#include "card/ui/ProfilePropertySheet.h"

#include "card/ui/ProfileSettingPage3.h"
#include "card/ui/ProfileSettingPages.h"

CProfilePropertySheet::CProfilePropertySheet(std::string_view caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage) {}

int ShowProfilePropertySheet(ProfileRecord& record, std::vector<ModuleRecord>& modules, CWnd* parent) {
    CProfilePropertySheet sheet("Свойства профиля", parent);
    // The pages live in this stack frame and hold pointers to record and to the module array's
    // data, so both must stay valid until DoModal returns.
    CProfileSettingPage1 analog;
    CProfileSettingPage2 digital;
    CProfileSettingPage3 common;
    analog.SetProfileData(&record, modules.data(), static_cast<int>(modules.size()));
    digital.SetProfileData(&record);
    common.SetProfileData(&record);
    sheet.AddPage(&analog);
    sheet.AddPage(&digital);
    sheet.AddPage(&common);
    return sheet.DoModal();
}
