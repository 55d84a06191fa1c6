// Every dialog of the session tools, shown as the program shows it on a session whose channels, labels,
// calculated channels and profiles have names as long as the program keeps (48 characters), at the
// desktop's font and at a larger one: no list, combo box or list control cuts a text it shows.

#include "card/ProfileDatabase.h"
#include "platform/core/SystemColors.h"
#include "platform/core/TextFormat.h"
#include "platform/ui/dialogs/Dialog.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "session/document/LabelRecord.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/UserSettings.h"
#include "tests/support/CutTexts.h"
#include "tests/support/FakeVolumeService.h"
#include "tests/support/ModalUser.h"
#include "tests/support/ProfileDatabase.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"
#include "tools/AboutDialog.h"
#include "tools/CalcChannelDialog.h"
#include "tools/CalcChannelSheet.h"
#include "tools/DefinePrintCaptionDialog.h"
#include "tools/DefinePrintLegendDialog.h"
#include "tools/DelLabelDialog.h"
#include "tools/GExportDialog.h"
#include "tools/GoToLabelDialog.h"
#include "tools/LabelSettingDialog.h"
#include "tools/PrintSetupDialog.h"
#include "tools/SelectActiveChannelDialog.h"
#include "tools/SessionInfoDialog.h"
#include "tools/TxtExportDialog.h"
#include "tools/UserSettingDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinter>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Every channel gets a long name. The chooser test numbers digital channels from 32, right after
// these analog ones.
constexpr int kAnalogChannels = 32;
constexpr int kDigitalChannels = 64;
// Three labels and three calculated channels, all with long names, fill the label and
// calculated-channel dialogs.
constexpr int kLabels = 3;
constexpr int kCalcChannels = 3;
// The channel number goes into the template's %1, so every name differs while keeping the length
// the helper gives.
std::string AnalogName(int channel) {
    return testsupport::LongestName("Напряжение %1 фазы А на шинах секции распределительного устройства",
                                    channel);
}

std::string DigitalName(int channel) {
    return testsupport::LongestName("Выключатель Q%1 включён, положение главных контактов ячейки ввода",
                                    channel);
}

// The desktop's font, and one half as large again.
class ShownTextsTest : public testing::TestWithParam<double> {
protected:
    // Dialog templates are registered once for the suite, before any fixture builds a dialog.
    static void SetUpTestSuite() { RegisterProgramTemplates(); }

    // The shell and volume services are installed before the session opens and the database is
    // made, so anything those steps show or ask reaches the fakes. The colours and
    // g_bUseGraphStyle are not reset by the destructor and stay set for later tests.
    ShownTextsTest() {
        platform::InstallShellServices(&m_shell);
        platform::InstallVolumeService(&m_volumes);
        SetSystemColors(DefaultSystemColors());
        g_bUseGraphStyle = TRUE;
        OpenSession();
        MakeDatabase();
    }
    // Clears the database path before the temporary folder holding the file is removed, so no
    // later fixture is left pointing at a deleted database.
    ~ShownTextsTest() override {
        g_strDatabasePath.clear();
        platform::InstallVolumeService(nullptr);
        platform::InstallShellServices(nullptr);
    }

    void OpenSession() {
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = kAnalogChannels;
        recipe.digitalCount = kDigitalChannels;
        recipe.sampleCount = 2000;
        // Defaults are written first so every other setting is valid, then each name field is
        // overwritten with a long name.
        recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
            testsupport::DefaultSettings(analog, digital);
            for (int channel = 0; channel < kAnalogChannels; ++channel)
                WriteTextField(analog.Name[channel], AnalogName(channel));
            for (int channel = 0; channel < kDigitalChannels; ++channel)
                WriteTextField(digital.Name[channel], DigitalName(channel));
        };
        testsupport::WriteSessionPair(m_dir.File("s.gv"), recipe);
        m_doc.OpenSession(m_dir.File("s.gv"));
        // Throwing makes the fixture fail to construct, so the test reports an error instead of
        // checking dialogs with no session.
        if (!m_doc.HasSession())
            throw std::runtime_error("the session did not open");
        // Shows samples 0 to 1000 of 2000; the labels placed at 100, 200 and 300 fall inside this
        // range.
        m_doc.SetViewRange(0, 1000);
        for (int index = 0; index < kLabels; ++index) {
            LabelRecord label;
            label.Name =
                testsupport::LongestName("Пуск двигателя М%1 от резервного ввода после отключения", index);
            label.Position = 100.0 * (index + 1);
            // Sets every entry of Channel to 1.
            label.Channel.fill(1);
            m_doc.SetLabel(index, &label);
        }
        // The count is set only after all three records are written, so a reader of the count
        // never reaches an unset record.
        m_doc.SetLabelCount(kLabels);
        for (int index = 0; index < kCalcChannels; ++index) {
            CalcChannelRecord record{};
            // Starting from the document's default record keeps every field but the name usable by
            // the calculated-channel dialogs.
            m_doc.GetDefaultCalcChannelRecord(&record);
            WriteTextField(record.Name, testsupport::LongestName(
                                            "Активная мощность %1 присоединения двигателя насосной", index));
            m_doc.SetCalcChannelRecord(index, &record);
        }
        m_doc.SetCalcChannelCount(kCalcChannels);
    }

    void MakeDatabase() {
        g_strDatabasePath = m_dir.File("profiles.mdb");
        testsupport::MakeProfileDatabase(g_strDatabasePath);
        ProfileRecord profile;
        // The profile starts from the defaults and only its name is made long. AddProfile's id is
        // later made the default profile so the settings dialog selects it.
        GetDefaultProfileRecord("", &profile);
        profile.ProfileName =
            testsupport::LongestName("Фидер %1 секции шин 10 кВ с двигательной нагрузкой насосов", 1);
        m_profileId = AddProfile(g_strDatabasePath, profile);
        // One FAT volume mounted at /media/card1, the drive the settings dialog is given below, so
        // the drive combo has a listed entry to show.
        m_volumes.SetVolumes({{"/media/card1", "/dev/sdb1", "", "vfat", {}}});
    }

    // Declared first, so the scaled font is in place before any other member builds a widget and
    // is restored only after all of them are gone. GetParam gives 1.0 or 1.5.
    testsupport::ScaledApplicationFont m_font{GetParam()};
    testsupport::TempDir m_dir;
    testsupport::RecordingShell m_shell;
    testsupport::FakeVolumeService m_volumes;
    // Declared after the folder, so the document closes its pair before the folder is removed.
    CTavikDoc m_doc;
    std::int32_t m_profileId = 0;
};

using ::testing::IsEmpty;

TEST_P(ShownTextsTest, LabelDialogsShowTheLabelsAndChannelsWhole) {
    // The dialog takes a pointer and a count, so the labels are first copied out of the document
    // into one array.
    std::vector<LabelRecord> records(kLabels);
    for (int index = 0; index < kLabels; ++index)
        m_doc.GetLabel(index, &records[static_cast<std::size_t>(index)]);
    CLabelSettingDialog properties(records.data(), kLabels, 0, &m_doc);
    EXPECT_THAT(testsupport::CutTextsWhileShown(properties), IsEmpty());
    CGoToLabelDialog goTo(&m_doc);
    EXPECT_THAT(testsupport::CutTextsWhileShown(goTo), IsEmpty());
    CDelLabelDialog remove(&m_doc);
    EXPECT_THAT(testsupport::CutTextsWhileShown(remove), IsEmpty());
}

TEST_P(ShownTextsTest, PrintDialogsShowTheLegendsChannelsWhole) {
    CDefinePrintLegendDialog legend(&m_doc);
    // Odd channels get a flag and even ones none, so all 96 channels show both states.
    for (int channel = 0; channel < kAnalogChannels + kDigitalChannels; ++channel)
        legend.SetLegendFlag(channel, channel % 2);
    EXPECT_THAT(testsupport::CutTextsWhileShown(legend), IsEmpty());
    CDefinePrintCaptionDialog caption("Заголовок сессии", "");
    EXPECT_THAT(testsupport::CutTextsWhileShown(caption), IsEmpty());
    QPrinter printer(QPrinter::HighResolution);
    CPrintSetupDialog setup(&m_doc, &printer);
    EXPECT_THAT(testsupport::CutTextsWhileShown(setup), IsEmpty());
}

// The sheet holds every type's page at once, each with its operand combos filled.
TEST_P(ShownTextsTest, CalculatedChannelDialogsShowTypesAndChannelsWhole) {
    CCalcChannelDialog channels(&m_doc);
    EXPECT_THAT(testsupport::CutTextsWhileShown(channels), IsEmpty());
    // Each pass rewrites record 0's type before building a sheet, so every sheet opens on a
    // different type.
    for (const int type : {kCalcMean, kCalcAdd3, kCalcActivePower}) {
        CalcChannelRecord record{};
        m_doc.GetCalcChannelRecord(0, &record);
        record.Type = type;
        m_doc.SetCalcChannelRecord(0, &record);
        CCalcChannelSheet sheet(0, &m_doc, FALSE);
        EXPECT_THAT(testsupport::CutTextsWhileShown(sheet), IsEmpty()) << "type " << type;
        // The buttons under the widened combo boxes keep their width.
        CCalcChannelSheet again(0, &m_doc, FALSE);
        EXPECT_THAT(testsupport::FoundWhileShown(again, testsupport::StretchedButtons), IsEmpty())
            << "type " << type;
    }
}

TEST_P(ShownTextsTest, ChannelChooserShowsTheChannelsWhole) {
    // Analog numbers 0 to 31 and digital numbers 32 to 95 are paired with the same long names the
    // session holds. These vectors outlive the chooser, which is given their raw pointers.
    std::vector<int> analog;
    std::vector<std::string> analogNames;
    for (int channel = 0; channel < kAnalogChannels; ++channel) {
        analog.push_back(channel);
        analogNames.push_back(AnalogName(channel));
    }
    std::vector<int> digital;
    std::vector<std::string> digitalNames;
    for (int channel = 0; channel < kDigitalChannels; ++channel) {
        digital.push_back(32 + channel);
        digitalNames.push_back(DigitalName(channel));
    }
    SelectActiveChannelDialog chooser(kAnalogChannels, analog.data(), analogNames.data(), kDigitalChannels,
                                      digital.data(), digitalNames.data());
    EXPECT_THAT(testsupport::CutTextsWhileShown(chooser), IsEmpty());
}

TEST_P(ShownTextsTest, SessionAndSettingsDialogsShowTheirTextsWhole) {
    SessionRecord record{};
    m_doc.GetSession()->GetSessionRecord(&record);
    CSessionInfoDialog info(&record);
    EXPECT_THAT(testsupport::CutTextsWhileShown(info), IsEmpty());
    UserSettings settings;
    // The long-named profile and the listed drive are chosen so the profile and drive combos open
    // on long texts.
    settings.DefaultProfileID = m_profileId;
    settings.FlashCardDriveName = "/media/card1/";
    CUserSettingDialog user(&settings);
    EXPECT_THAT(testsupport::CutTextsWhileShown(user), IsEmpty());
    CGExportDialog picture(m_doc.GetSession());
    EXPECT_THAT(testsupport::CutTextsWhileShown(picture), IsEmpty());
    CTxtExportDialog text(m_doc.GetSession());
    EXPECT_THAT(testsupport::CutTextsWhileShown(text), IsEmpty());
    CAboutDialog about;
    EXPECT_THAT(testsupport::CutTextsWhileShown(about), IsEmpty());
}

// Each test runs twice, at the desktop's font and at one and a half times its size.
INSTANTIATE_TEST_SUITE_P(Fonts, ShownTextsTest, testing::Values(1.0, 1.5));

} // namespace
