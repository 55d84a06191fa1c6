#include "card/ui/ProfilePropertySheet.h"

#include "platform/ui/dialogs/PropertyPage.h"
#include "resources/dialogs/DialogIds.h"

CProfilePropertySheet::CProfilePropertySheet(std::string_view caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage) {}

int ShowProfilePropertySheet(ProfileRecord& record, std::vector<ModuleRecord>& modules, CWnd* parent) {
    static_cast<void>(record);
    static_cast<void>(modules);
    CProfilePropertySheet sheet("Свойства профиля", parent);
    CPropertyPage analog(IDD_PROFILE_SETTING_PAGE1);
    CPropertyPage digital(IDD_PROFILE_SETTING_PAGE2);
    CPropertyPage common(IDD_PROFILE_SETTING_PAGE3);
    sheet.AddPage(&analog);
    sheet.AddPage(&digital);
    sheet.AddPage(&common);
    return sheet.DoModal();
}
