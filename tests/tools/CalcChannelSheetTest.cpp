// "Свойства вычисляемого канала" offscreen on a document with a session of three analog channels, each
// with its own calibration, driven as a user drives it: items chosen in the combos, keys, the buttons.

#include "tools/CalcChannelSheet.h"

#include "controls/KorvCalcChannelTypeComboBox.h"
#include "controls/KorvFREditWithSpin.h"
#include "controls/KorvLineStyleComboBox.h"
#include "controls/KorvLineWidthComboBox.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/QtMessageDelivery.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "session/document/TavikDoc.h"
#include "session/export/CalcSessionWriter.h"
#include "session/settings/ProgramGlobals.h"
#include "tests/support/DialogItems.h"
#include "tests/support/MappedSessionPair.h"
#include "tests/support/ModalUser.h"
#include "tests/support/ProcessEvents.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetEvents.h"
#include "tools/CalcChannelPage.h"
#include "tools/CalcChannelView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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
    static void SetUpTestSuite() {
        RegisterProgramTemplates();
        platform::InstallQtMessageDelivery();
    }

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
        ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return !sheet.PreviewBuild().IsPending(); }));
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

// The preview's cache is built on a worker held at its gate before every block of rows until the test lets
// it go; a stop lets it go as well.
class HeldPreviewBuild {
public:
    explicit HeldPreviewBuild(CCalcChannelSheet& sheet) {
        sheet.PreviewBuild().SetBlockGate([this](const std::atomic<bool>& stopping) {
            m_thread = std::this_thread::get_id();
            ++m_blocks;
            while (m_hold && !stopping)
                std::this_thread::yield();
        });
    }

    void Hold(bool hold) { m_hold = hold; }
    // Waits, without handling the GUI thread's events, until builds have asked to go on count times; false
    // when they still have not after a while, which only guards against a test hanging.
    bool WaitForBlocks(int count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_blocks < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return m_blocks >= count;
    }
    std::thread::id Thread() const { return m_thread; }

private:
    std::atomic<bool> m_hold{true};
    std::atomic<int> m_blocks{0};
    std::atomic<std::thread::id> m_thread{};
};

// Handles every message posted to the GUI thread so far: posted calls reach it in the order they were made.
void HandlePostedMessages() {
    bool handled = false;
    QMetaObject::invokeMethod(
        qApp, [&handled] { handled = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&handled] { return handled; }));
}

bool ShowsColor(CCalcChannelView& preview, COLORREF color) {
    const QImage image = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == wanted)
                return true;
    return false;
}

// The cache that landed in the slot against the one the channel builds itself, over the view.
void ExpectTheChannelsOwnCache(CTavikDoc& doc) {
    std::vector<double> landed;
    for (int x = 0; x < 1000; x += 7)
        landed.push_back(doc.GetCalcChannelCachedCode(0, x));
    ASSERT_TRUE(doc.BuildCalcChannelCache(0));
    for (int x = 0, i = 0; x < 1000; x += 7, ++i)
        EXPECT_EQ(landed[static_cast<std::size_t>(i)], doc.GetCalcChannelCachedCode(0, x)) << x;
}

// The sheet shows and takes edits while the preview's cache is still being built away from the GUI thread;
// the preview leaves the curve out until the cache lands, then draws it.
TEST_F(CalcChannelSheetTest, TheSheetAnswersWhileItsPreviewIsBuiltAndDrawsTheCurveWhenItLands) {
    constexpr COLORREF kCurve = RGB(255, 0, 0);
    m_doc.SetCalcChannelColor(0, kCurve);
    CCalcChannelSheet sheet(0, &m_doc, FALSE);
    HeldPreviewBuild build(sheet);
    testsupport::ModalUser modal;
    modal.Then<CCalcChannelSheet>([&](CCalcChannelSheet& shown) {
        ASSERT_TRUE(build.WaitForBlocks(1));
        EXPECT_NE(build.Thread(), std::this_thread::get_id());
        Type(Item<CEdit>(shown, IDC_CALC_SHEET_NAME), "q");
        EXPECT_EQ(m_doc.GetCalcChannelName(0).back(), 'q');
        auto& preview = Item<CCalcChannelView>(shown, IDC_CALC_SHEET_PREVIEW);
        EXPECT_FALSE(ShowsColor(preview, kCurve)) << "no curve before its cache";

        build.Hold(false);
        ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return !shown.PreviewBuild().IsPending(); }));
        EXPECT_TRUE(ShowsColor(preview, kCurve));
        ExpectTheChannelsOwnCache(m_doc);
        shown.done(kLeftOpen);
    });
    sheet.DoModal();
    EXPECT_TRUE(modal.Done());
}

// A change stops the build of the definition before it, and that build's cache never lands: neither one
// held at its gate nor one that has ended with its message still on its way.
TEST_F(CalcChannelSheetTest, ANewerChangeDropsTheOlderBuildsResult) {
    for (const bool olderEnded : {false, true}) {
        SCOPED_TRACE(olderEnded ? "the older build ended" : "the older build held");
        CCalcChannelSheet sheet(0, &m_doc, FALSE);
        HeldPreviewBuild build(sheet);
        testsupport::ModalUser modal;
        modal.Then<CCalcChannelSheet>([&](CCalcChannelSheet& shown) {
            ASSERT_TRUE(build.WaitForBlocks(1));
            if (olderEnded) {
                build.Hold(false);
                while (shown.PreviewBuild().IsBuilding())
                    std::this_thread::yield();
                build.Hold(true);
            }
            Choose(Item<CComboBox>(shown, IDC_CALC_SHEET_SOURCE), 2);
            ASSERT_TRUE(build.WaitForBlocks(2));
            HandlePostedMessages();
            EXPECT_TRUE(shown.PreviewBuild().IsPending());
            EXPECT_EQ(m_doc.GetCalcChannelCachedCode(0, 10), 0) << "the older cache landed";

            build.Hold(false);
            ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return !shown.PreviewBuild().IsPending(); }));
            EXPECT_NE(m_doc.GetCalcChannelCachedCode(0, 10), 0);
            ExpectTheChannelsOwnCache(m_doc);
            Item<CButton>(shown, IDC_CALC_SHEET_CANCEL).click();
        });
        sheet.DoModal();
        EXPECT_TRUE(modal.Done());
    }
}

// Leaving the sheet either way while its build runs ends the build with the sheet: nothing runs on, holds
// the session or reaches the sheet afterwards, and the slot keeps no cache.
TEST_F(CalcChannelSheetTest, LeavingWhileThePreviewIsBuiltEndsTheBuild) {
    for (const int button : {IDC_CALC_SHEET_APPLY, IDC_CALC_SHEET_CANCEL}) {
        CCalcChannelSheet sheet(0, &m_doc, FALSE);
        HeldPreviewBuild build(sheet);
        testsupport::ModalUser modal;
        modal.Then<CCalcChannelSheet>([&](CCalcChannelSheet& shown) {
            ASSERT_TRUE(build.WaitForBlocks(1));
            Item<CButton>(shown, button).click();
        });
        EXPECT_EQ(sheet.DoModal(), button == IDC_CALC_SHEET_APPLY ? IDOK : IDCANCEL);
        EXPECT_TRUE(modal.Done());
        EXPECT_FALSE(sheet.PreviewBuild().IsBuilding()) << button;
        EXPECT_FALSE(sheet.PreviewBuild().IsPending()) << button;
        HandlePostedMessages();
        EXPECT_EQ(m_doc.GetCalcChannelCachedCode(0, 10), 0) << button;
    }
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
        const auto landed = [&] { return !sheet.PreviewBuild().IsPending(); };
        ASSERT_TRUE(testsupport::ProcessEventsUntil(landed));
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
        ASSERT_TRUE(testsupport::ProcessEventsUntil(landed));
        EXPECT_EQ(sheet.GetDlgItemText(IDC_CALC_SHEET_CLIPPED), "");
    });
}

// The dialog's side of a calculated-session run: only its outcome.
class OutcomeDialog : public CMessageTarget {
public:
    std::optional<WPARAM> Result;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
        if (message == UM_CALC_SESSION_DONE)
            Result = wParam;
        return 0;
    }
};

CCalcChannelPage& ShownPage(CCalcChannelSheet& sheet) {
    for (CCalcChannelPage* page : sheet.findChildren<CCalcChannelPage*>())
        if (page->isVisible())
            return *page;
    throw std::runtime_error("the sheet shows no type page");
}

// The value of one result code typed on the page is the one its results are computed with, shown in the
// preview, told when results lie beyond their codes and stored in a written session, 0 standing for the
// finest, 0.0001: a gain of 0 never shows or writes the channel as a flat line at its offset.
TEST_F(CalcChannelSheetTest, TheGainTypedIsTheOneThePreviewTheWarningAndTheWrittenSessionUse) {
    constexpr double kK = 1000; // channel 0's values 0 .. 1000 give results 0 .. 1,000,000
    const std::string kBeyondFinest =
        "Значения канала «P» выходят за пределы от -214748.3648 до 214748.3647 кВт и ограничены ими.\n"
        "Увеличьте цену единицы кода.";
    struct Case {
        const char* typed;
        double gain;
        const char* shownOnReopening;
        std::string told;
    };
    const Case cases[] = {
        {"0", 0.0001, "0.0001", kBeyondFinest},
        {"0.0001", 0.0001, "0.0001", kBeyondFinest},
        {"-0.5", -0.5, "-0.5000", ""},
        {"2", 2, "2.0000", ""},
    };
    ASSERT_TRUE(m_doc.SetCalcChannelCount(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CalcChannelRecord record = RecordOf(m_doc, 0);
        record.Type = kCalcArithmetic;
        record.Source = 0;
        record.ArithmeticK = kK;
        record.ArithmeticB = 0;
        record.ArithmeticGain = 0; // as an empty definition holds it
        record.ArithmeticOffset = 0;
        ASSERT_TRUE(m_doc.SetCalcChannelRecord(0, &record));
        m_doc.SetCalcChannelName(0, "P");
        m_doc.SetCalcChannelUnit(0, "кВт");

        RunSheet(0, [&](CCalcChannelSheet& sheet) {
            auto& gain = Item<CKorvFREditWithSpin>(ShownPage(sheet), IDC_CALC_PAGE_GAIN);
            EXPECT_EQ(gain.GetWindowText(), "0.0001");
            gain.SetWindowText("");
            Type(gain, c.typed);
            EXPECT_EQ(m_doc.GetCalcChannelArithmeticGain(0), c.gain);
            ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return !sheet.PreviewBuild().IsPending(); }));
            EXPECT_EQ(sheet.GetDlgItemText(IDC_CALC_SHEET_CLIPPED), c.told);
            for (const int x : {0, 100, 500, 999}) {
                const double value = kK * m_doc.GetChannelValue(0, x);
                EXPECT_NEAR(m_doc.GetCalcChannelCachedValue(0, x), value, 1e-6 * value) << "sample " << x;
            }
            Item<CButton>(sheet, IDC_CALC_SHEET_APPLY).click();
        });
        RunSheet(0, [&](CCalcChannelSheet& sheet) {
            EXPECT_EQ(Item<CKorvFREditWithSpin>(ShownPage(sheet), IDC_CALC_PAGE_GAIN).GetWindowText(),
                      c.shownOnReopening);
        });

        m_shell.Clear();
        OutcomeDialog dialog;
        auto job = std::make_unique<CalcSessionJob>();
        job->Dialog = &dialog;
        job->Path = m_dir.File(std::string("gain ") + c.typed + ".gv");
        job->Document = &m_doc;
        WriteCalcSessionThread(std::move(job));
        ASSERT_EQ(dialog.Result, WPARAM{kCalcSessionDone});
        std::vector<std::string> warnings;
        for (const testsupport::ShellCall& box : m_shell.MessageBoxes())
            warnings.push_back(box.text);
        EXPECT_EQ(warnings, c.told.empty() ? std::vector<std::string>{} : std::vector{c.told});

        testsupport::MappedSessionPair written(m_dir.File(std::string("gain ") + c.typed + ".gv"));
        EXPECT_EQ(written.Session().GetChannelGain(0), c.gain);
        const double lowest = c.gain * std::numeric_limits<std::int32_t>::min();
        const double highest = c.gain * std::numeric_limits<std::int32_t>::max();
        for (const int x : {0, 100, 500, 999}) {
            const double value = kK * m_doc.GetChannelValue(0, x);
            EXPECT_NEAR(written.Session().GetChannelValue(0, x),
                        std::clamp(value, std::min(lowest, highest), std::max(lowest, highest)),
                        std::abs(c.gain))
                << "sample " << x;
        }
    }
}

// A number the user leaves, by Tab or by a click elsewhere, shows what its field stores where that is not
// what was typed; a number stored as typed keeps the user's text. While the user types, the edit keeps every
// text on the way ("0", "0.", "0.0").
TEST_F(CalcChannelSheetTest, ANumberLeftShowsWhatItsFieldStores) {
    struct Case {
        int type;
        int editId;
        const char* typed;
        const char* shownWhenLeft;
    };
    const Case cases[] = {
        // A gain of 0 stands for the finest, 0.0001.
        {kCalcArithmetic, IDC_CALC_PAGE_GAIN, "0", "0.0001"},
        {kCalcArithmetic, IDC_CALC_PAGE_GAIN, "0.", "0.0001"},
        {kCalcArithmetic, IDC_CALC_PAGE_GAIN, "0.000", "0.0001"},
        {kCalcArithmetic, IDC_CALC_PAGE_GAIN, "-0", "0.0001"},
        {kCalcArithmetic, IDC_CALC_PAGE_GAIN, "", "0.0001"},
        {kCalcIntegral, IDC_CALC_PAGE_GAIN, "0", "0.0001"},
        {kCalcReactivePower, IDC_CALC_PAGE_GAIN, "-", "0.0001"},
        // A period is whole microseconds within 32 bits.
        {kCalcMean, IDC_CALC_PAGE_NUMBER1, "99999999", "2147483.65"},
        {kCalcRms, IDC_CALC_PAGE_NUMBER1, ".", "0.00"},
        // A frequency is kept as its whole period: 999,999 Hz as 1 us, and no period below 0.
        {kCalcLowPass, IDC_CALC_PAGE_NUMBER1, "999999", "1000000.00"},
        {kCalcLowPass, IDC_CALC_PAGE_NUMBER1, "-5", "0.00"},
        {kCalcArithmetic, IDC_CALC_PAGE_NUMBER1, "", "0.00"},
        // Stored as typed.
        {kCalcArithmetic, IDC_CALC_PAGE_GAIN, "2.5", "2.5"},
        {kCalcArithmetic, IDC_CALC_PAGE_GAIN, "0.05", "0.05"},
        {kCalcArithmetic, IDC_CALC_PAGE_GAIN, "99999999999999", "99999999999999"},
        {kCalcMul2, IDC_CALC_PAGE_GAIN, "-0.0001", "-0.0001"},
        {kCalcArithmetic, IDC_CALC_PAGE_NUMBER2, "-3.", "-3."},
        {kCalcMean, IDC_CALC_PAGE_NUMBER1, "2.01", "2.01"},
        // 333,333 us: 3.000003 Hz, shown to two decimals.
        {kCalcLowPass, IDC_CALC_PAGE_NUMBER1, "3", "3"},
    };
    for (const bool byClick : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + " on type " + std::to_string(c.type) +
                         (byClick ? ", left by a click" : ", left by Tab"));
            m_doc.SetCalcChannelType(0, c.type);
            RunSheet(0, [&](CCalcChannelSheet& sheet) {
                auto& edit = Item<CKorvFREditWithSpin>(ShownPage(sheet), c.editId);
                edit.setFocus(Qt::OtherFocusReason);
                ASSERT_TRUE(edit.hasFocus());
                edit.selectAll();
                testsupport::PressKey(edit, Qt::Key_Delete);
                Type(edit, c.typed);
                EXPECT_EQ(edit.GetWindowText(), c.typed);

                // A click on the name edit gives it the focus, as the application gives it to a widget
                // clicked.
                if (byClick)
                    Item<CEdit>(sheet, IDC_CALC_SHEET_NAME).setFocus(Qt::MouseFocusReason);
                else
                    testsupport::PressKey(edit, Qt::Key_Tab);
                ASSERT_FALSE(edit.hasFocus());
                EXPECT_EQ(edit.GetWindowText(), c.shownWhenLeft);
            });
        }
    }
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
