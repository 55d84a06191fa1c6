// The module and profile dialogs and the channel sheets, shown as the program shows them on modules,
// profiles and channels whose names are as long as the program keeps (48 characters), at the desktop's font
// and at a larger one: no list, combo box or list control cuts a text it shows.

#include "card/ProfileDatabase.h"
#include "card/ui/ChannelSettingPropertySheet.h"
#include "card/ui/ModuleDialog.h"
#include "card/ui/ModuleRecordDialog.h"
#include "card/ui/ProfileDialog.h"
#include "card/ui/ProfilePropertySheet.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/dialogs/PropertySheet.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "session/file/SessionFileFormat.h"
#include "session/settings/ProgramGlobals.h"
#include "tests/support/CutTexts.h"
#include "tests/support/ModalUser.h"
#include "tests/support/ProfileDatabase.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::IsEmpty;

// The texts a property sheet cuts on any of its pages, each page shown in turn; show runs the sheet.
std::vector<testsupport::CutText> CutTextsOfSheet(const std::function<void()>& show) {
    // Filled inside the callback while the sheet is open, and returned once show has returned.
    std::vector<testsupport::CutText> cuts;
    testsupport::ModalUser user;
    user.Then<CPropertySheet>([&](CPropertySheet& sheet) {
        // Each page is made active and events are processed, so every page has been shown once
        // before the whole sheet is examined.
        for (int page = 0; page < sheet.GetPageCount(); ++page) {
            sheet.SetActivePage(page);
            QApplication::processEvents();
        }
        cuts = testsupport::CutTexts(sheet);
        EXPECT_THAT(testsupport::TabOrderFaults(sheet), IsEmpty());
        // The sheet is rejected through its QDialog base, so show returns with the sheet
        // cancelled.
        static_cast<QDialog&>(sheet).reject();
    });
    show();
    // If the callback never ran, cuts would stay empty and pass IsEmpty. Checking Done turns that
    // case into a failure.
    EXPECT_TRUE(user.Done());
    return cuts;
}

// The desktop's font, and one half as large again.
class CardShownTextsTest : public testing::TestWithParam<double> {
protected:
    static void SetUpTestSuite() { RegisterProgramTemplates(); }

    // Installs the recording shell, resets the system colours to the defaults, and builds a
    // temporary profile database holding modules and a profile with the longest names.
    CardShownTextsTest() {
        platform::InstallShellServices(&m_shell);
        SetSystemColors(DefaultSystemColors());
        // A global path points into the temporary directory. The destructor clears it again.
        g_strDatabasePath = m_dir.File("profiles.mdb");
        testsupport::MakeProfileDatabase(g_strDatabasePath);
        // Three modules get longest names, and each has a coefficient with many digits.
        for (int module = 0; module < 3; ++module) {
            const std::string name =
                testsupport::LongestName("Модуль %1 входов тока нулевой последовательности ячеек", module);
            AddModule(g_strDatabasePath, name, 12345.6789);
            m_modules.push_back({name, 12345.6789});
        }
        GetDefaultProfileRecord("", &m_profile);
        m_profile.ProfileName =
            testsupport::LongestName("Фидер %1 секции шин 10 кВ с двигательной нагрузкой насосов", 1);
        for (std::size_t channel = 0; channel < m_profile.AChName.size(); ++channel)
            m_profile.AChName[channel] = testsupport::LongestName(
                "Напряжение %1 фазы А на шинах секции распределительного", static_cast<int>(channel));
        for (std::size_t channel = 0; channel < m_profile.BChName.size(); ++channel)
            m_profile.BChName[channel] = testsupport::LongestName(
                "Выключатель Q%1 включён, положение главных контактов", static_cast<int>(channel));
        // Every channel's coefficient equals the modules' coefficient, so the module combo box
        // selects a long-named module instead of the empty item.
        m_profile.AChKModule.fill(12345.6789);
        AddProfile(g_strDatabasePath, m_profile);
    }
    // Clears the global path and uninstalls the shell that the constructor set.
    ~CardShownTextsTest() override {
        g_strDatabasePath.clear();
        platform::InstallShellServices(nullptr);
    }

    // Declared first, so the scaled font is in place before the constructor body and every dialog
    // runs, and it goes away last.
    testsupport::ScaledApplicationFont m_font{GetParam()};
    testsupport::TempDir m_dir;
    testsupport::RecordingShell m_shell;
    std::vector<ModuleRecord> m_modules;
    ProfileRecord m_profile;
};

TEST_P(CardShownTextsTest, ModuleDialogsShowTheModulesAndHeadingsWhole) {
    CModuleDialog modules;
    EXPECT_THAT(testsupport::CutTextsWhileShown(modules), IsEmpty());
    ModuleRecord record = m_modules.front();
    CAddModuleDialog add(&record);
    EXPECT_THAT(testsupport::CutTextsWhileShown(add), IsEmpty());
    CConfigModuleDialog properties(&record);
    EXPECT_THAT(testsupport::CutTextsWhileShown(properties), IsEmpty());
}

TEST_P(CardShownTextsTest, ProfileDialogsShowTheProfilesModulesAndChannelsWhole) {
    CProfileDialog profiles;
    EXPECT_THAT(testsupport::CutTextsWhileShown(profiles), IsEmpty());
    EXPECT_THAT(CutTextsOfSheet([&] { ShowProfilePropertySheet(m_profile, m_modules, nullptr); }), IsEmpty());
}

TEST_P(CardShownTextsTest, ChannelSheetShowsTheChannelsWhole) {
    auto analog = std::make_unique<AnalogSettingsBlock>();
    auto digital = std::make_unique<DigitalSettingsBlock>();
    // The channel sheet's name fields are filled from the profile's long analog and digital names,
    // up to each slot count.
    for (int channel = 0; channel < kAnalogSlots; ++channel)
        WriteTextField(analog->Name[channel], m_profile.AChName[static_cast<std::size_t>(channel)]);
    for (int channel = 0; channel < kDigitalSlots; ++channel)
        WriteTextField(digital->Name[channel], m_profile.BChName[static_cast<std::size_t>(channel)]);
    EXPECT_THAT(CutTextsOfSheet([&] {
                    ShowChannelSettingSheet(kAnalogSlots, *analog, kDigitalSlots, *digital, nullptr);
                }),
                IsEmpty());
}

// Each test runs at the desktop's font and at 1.5 times that size.
INSTANTIATE_TEST_SUITE_P(Fonts, CardShownTextsTest, testing::Values(1.0, 1.5));

} // namespace
