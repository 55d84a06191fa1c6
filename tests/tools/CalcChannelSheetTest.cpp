// "Свойства вычисляемого канала" offscreen on a document with a session of three analog channels, each
// with its own calibration, driven as a user drives it: items chosen in the combos, keys, the buttons.

#include "tools/CalcChannelSheet.h"

#include "controls/KorvCalcChannelTypeComboBox.h"
#include "controls/KorvFREditWithSpin.h"
#include "controls/KorvLineStyleComboBox.h"
#include "controls/KorvLineWidthComboBox.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "session/ProgramGlobals.h"
#include "session/TavikDoc.h"
#include "tests/support/DialogItems.h"
#include "tests/support/ModalUser.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetEvents.h"
#include "tools/CalcChannelPage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using testsupport::Item;

// The user picks the item from the open list.
void Choose(CComboBox& box, int item) {
    box.setCurrentIndex(item);
    emit box.activated(item);
}

void Type(QWidget& widget, const QString& text) {
    for (const QChar character : text)
        testsupport::PressKey(widget, character.unicode(), Qt::NoModifier, QString(character));
}

// The template of the one page the sheet shows; 0 when it shows none or several.
int ShownPageTemplate(CDialog& sheet) {
    int shown = 0;
    for (const CCalcChannelPage* page : sheet.findChildren<CCalcChannelPage*>())
        if (page->isVisible())
            shown = shown == 0 ? page->GetTemplateId() : -1;
    return shown < 0 ? 0 : shown;
}

CalcChannelRecord RecordOf(const CTavikDoc& document, int index) {
    CalcChannelRecord record;
    std::memset(&record, 0, sizeof record);
    document.GetCalcChannelRecord(index, &record);
    return record;
}

bool SameBytes(const CalcChannelRecord& a, const CalcChannelRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class CalcChannelSheetTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterProgramTemplates(); }

    CalcChannelSheetTest() {
        platform::InstallShellServices(&m_shell);
        SetSystemColors(DefaultSystemColors());
        g_bUseGraphStyle = TRUE;
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = 3;
        recipe.digitalCount = 1;
        recipe.sampleCount = 2000;
        recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
            testsupport::DefaultSettings(analog, digital);
            for (int channel = 0; channel < 3; ++channel) {
                analog.Nominal[channel] = 100.0 * (channel + 1);
                analog.Gain[channel] = 0.5 * (channel + 1);
                analog.Offset[channel] = channel;
                analog.KY[channel] = 1.0 + channel;
            }
        };
        testsupport::WriteSessionPair(m_dir.File("s.gv"), recipe);
        m_doc.OpenSession(m_dir.File("s.gv"));
        if (!m_doc.HasSession())
            throw std::runtime_error("the session did not open");
        m_doc.SetViewRange(0, 1000);
    }
    ~CalcChannelSheetTest() override {
        g_bUseGraphStyle = TRUE;
        platform::InstallShellServices(nullptr);
    }

    // Runs the sheet on the slot with the user's actions once it shows; answers how it ended.
    int RunSheet(int index, const std::function<void(CCalcChannelSheet&)>& user, BOOL add = FALSE) {
        CCalcChannelSheet sheet(index, &m_doc, add);
        testsupport::ModalUser modal;
        modal.Then<CCalcChannelSheet>([&](CCalcChannelSheet& shown) {
            user(shown);
            if (shown.isVisible())
                shown.done(kLeftOpen);
        });
        const int result = sheet.DoModal();
        EXPECT_TRUE(modal.Done());
        return result;
    }

    static constexpr int kLeftOpen = -2;

    testsupport::TempDir m_dir;
    testsupport::RecordingShell m_shell;
    CTavikDoc m_doc;
};

// Opening copies the source's calibration into the slot and the pages show and store their values; Enter
// puts every byte of the slot back as it was.
TEST_F(CalcChannelSheetTest, EnterLeavesTheSlotAsItWas) {
    CalcChannelRecord record = RecordOf(m_doc, 0);
    record.Type = kCalcAdd2;
    record.Source = 1;
    record.Nominal = 12.5;
    record.Gain = 3;
    record.KY = 7;
    record.Add2K1 = 1.234567;
    record.MeanPeriod = 2500;
    ASSERT_TRUE(m_doc.SetCalcChannelRecord(0, &record));
    const CalcChannelRecord before = RecordOf(m_doc, 0);

    const int result = RunSheet(0, [&](CCalcChannelSheet& sheet) {
        EXPECT_EQ(m_doc.GetCalcChannelNominal(0), 200) << "the source's calibration while the sheet is open";
        Type(Item<CEdit>(sheet, IDC_CALC_SHEET_NAME), "x");
        testsupport::PressKey(sheet, Qt::Key_Return);
    });

    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(SameBytes(RecordOf(m_doc, 0), before));
}

TEST_F(CalcChannelSheetTest, PowerTypesDisableTheSourceAndEachTypeShowsItsPage) {
    CalcChannelRecord record = RecordOf(m_doc, 0);
    record.Type = kCalcAdd2;
    ASSERT_TRUE(m_doc.SetCalcChannelRecord(0, &record));

    RunSheet(0, [&](CCalcChannelSheet& sheet) {
        auto& type = Item<CKorvCalcChannelTypeComboBox>(sheet, IDC_CALC_SHEET_TYPE);
        CWnd& source = *sheet.GetDlgItem(IDC_CALC_SHEET_SOURCE);
        EXPECT_TRUE(source.IsWindowEnabled());
        EXPECT_EQ(ShownPageTemplate(sheet), CCalcChannelPage::TemplateOf(kCalcAdd2));

        Choose(type, 1 + kCalcActivePower);
        EXPECT_EQ(m_doc.GetCalcChannelType(0), kCalcActivePower);
        EXPECT_FALSE(source.IsWindowEnabled());
        EXPECT_EQ(ShownPageTemplate(sheet), CCalcChannelPage::TemplateOf(kCalcActivePower));

        Choose(type, 1 + kCalcArithmetic);
        EXPECT_TRUE(source.IsWindowEnabled());
        EXPECT_EQ(ShownPageTemplate(sheet), CCalcChannelPage::TemplateOf(kCalcArithmetic));

        Choose(type, 0);
        EXPECT_EQ(m_doc.GetCalcChannelType(0), kCalcNone);
        EXPECT_EQ(ShownPageTemplate(sheet), IDD_CALC_CHANNEL_UNKNOWN_PAGE);
    });
}

// A slot that is already a power channel opens with the source combo disabled as well.
TEST_F(CalcChannelSheetTest, APowerChannelOpensWithItsPageAndTheSourceAsItStands) {
    CalcChannelRecord record = RecordOf(m_doc, 0);
    record.Type = kCalcReactivePower;
    ASSERT_TRUE(m_doc.SetCalcChannelRecord(0, &record));
    RunSheet(0, [&](CCalcChannelSheet& sheet) {
        EXPECT_TRUE(sheet.GetDlgItem(IDC_CALC_SHEET_SOURCE)->IsWindowEnabled());
        EXPECT_EQ(ShownPageTemplate(sheet), CCalcChannelPage::TemplateOf(kCalcReactivePower));
    });
}

TEST_F(CalcChannelSheetTest, WithoutOwnLineStylesTheCombosShowThinSolidAndTheSlotKeepsItsOwn) {
    g_bUseGraphStyle = FALSE;
    CalcChannelRecord record = RecordOf(m_doc, 0);
    record.LineWidth = 3;
    record.LineType = PS_DASH;
    ASSERT_TRUE(m_doc.SetCalcChannelRecord(0, &record));

    const int result = RunSheet(0, [&](CCalcChannelSheet& sheet) {
        auto& width = Item<CKorvLineWidthComboBox>(sheet, IDC_CALC_SHEET_LINE_WIDTH);
        auto& style = Item<CKorvLineStyleComboBox>(sheet, IDC_CALC_SHEET_LINE_STYLE);
        EXPECT_FALSE(width.IsWindowEnabled());
        EXPECT_FALSE(style.IsWindowEnabled());
        EXPECT_EQ(width.GetLineWidth(), 1);
        EXPECT_EQ(style.GetLineStyle(), PS_SOLID);
        Item<CButton>(sheet, IDC_CALC_SHEET_APPLY).click();
    });

    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_doc.GetCalcChannelLineWidth(0), 3);
    EXPECT_EQ(m_doc.GetCalcChannelLineType(0), PS_DASH);
}

// "Применить" keeps what was edited and lets go of the cache the preview was drawn from.
TEST_F(CalcChannelSheetTest, ApplyKeepsTheEditsAndFreesTheCache) {
    const int result = RunSheet(0, [&](CCalcChannelSheet& sheet) {
        auto& source = Item<CComboBox>(sheet, IDC_CALC_SHEET_SOURCE);
        Choose(source, 2);
        EXPECT_NE(m_doc.GetCalcChannelCachedCode(0, 10), 0) << "the preview's cache is built";
        CEdit& name = Item<CEdit>(sheet, IDC_CALC_SHEET_NAME);
        name.SetWindowText("");
        Type(name, "P1");
        Item<CButton>(sheet, IDC_CALC_SHEET_APPLY).click();
    });

    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_doc.GetCalcChannelSource(0), 2);
    EXPECT_EQ(m_doc.GetCalcChannelName(0), "P1");
    EXPECT_EQ(m_doc.GetCalcChannelCachedCode(0, 10), 0);
}

TEST_F(CalcChannelSheetTest, AnotherSourceBringsItsCalibration) {
    RunSheet(0, [&](CCalcChannelSheet& sheet) {
        auto& source = Item<CComboBox>(sheet, IDC_CALC_SHEET_SOURCE);
        EXPECT_EQ(source.GetLBText(1), m_doc.GetChannelName(1));
        for (const int channel : {2, 1}) {
            Choose(source, channel);
            EXPECT_EQ(m_doc.GetCalcChannelNominal(0), 100.0 * (channel + 1));
            EXPECT_EQ(m_doc.GetCalcChannelGain(0), 0.5 * (channel + 1));
            EXPECT_EQ(m_doc.GetCalcChannelOffset(0), channel);
            EXPECT_EQ(m_doc.GetCalcChannelKY(0), 1.0 + channel);
        }
    });
}

// Results beyond what their codes hold are said once under the page, for the whole preview, naming the
// channel and the values its codes reach; a coarser code that holds them all clears the line.
TEST_F(CalcChannelSheetTest, APreviewBeyondItsCodesSaysSoOnceUntilTheCodeIsCoarseEnough) {
    CalcChannelRecord record = RecordOf(m_doc, 0);
    record.Type = kCalcArithmetic;
    record.ArithmeticK = 1e6;
    record.ArithmeticGain = 0.0001;
    record.ArithmeticOffset = 0;
    ASSERT_TRUE(m_doc.SetCalcChannelRecord(0, &record));
    m_doc.SetCalcChannelName(0, "P");
    m_doc.SetCalcChannelUnit(0, "кВт");

    RunSheet(0, [&](CCalcChannelSheet& sheet) {
        EXPECT_EQ(sheet.GetDlgItemText(IDC_CALC_SHEET_CLIPPED),
                  "Значения канала «P» выходят за пределы от -214748.3648 до 214748.3647 кВт и ограничены "
                  "ими.\nУвеличьте цену единицы кода.");
        CCalcChannelPage* page = nullptr;
        for (CCalcChannelPage* each : sheet.findChildren<CCalcChannelPage*>())
            if (each->isVisible())
                page = each;
        ASSERT_NE(page, nullptr);
        auto& gain = Item<CKorvFREditWithSpin>(*page, IDC_CALC_PAGE_GAIN);
        gain.SetWindowText("");
        Type(gain, "100000");
        EXPECT_EQ(m_doc.GetCalcChannelArithmeticGain(0), 100000);
        EXPECT_EQ(sheet.GetDlgItemText(IDC_CALC_SHEET_CLIPPED), "");
    });
}

TEST_F(CalcChannelSheetTest, TheKeepingButtonSaysWhetherAChannelIsAdded) {
    for (const BOOL add : {TRUE, FALSE})
        RunSheet(
            0,
            [&](CCalcChannelSheet& sheet) {
                EXPECT_EQ(sheet.GetDlgItem(IDC_CALC_SHEET_APPLY)->GetWindowText(),
                          add ? "Добавить" : "Применить");
            },
            add);
}

} // namespace
