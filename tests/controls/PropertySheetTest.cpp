/*
 * Tests the property sheet over three probe pages built from registered templates. Each page logs
 * the framework's calls into one shared log as its name followed by the call. The fixture runs the
 * sheet modally and acts from a zero-delay timer inside the modal loop, using the sheet's tab bar
 * and its buttons found by caption. The tests then compare the logged order. They cover building
 * pages on first activation, the start page, tab captions, pages that refuse to be left or to
 * apply, Apply, OK, three ways to cancel, Enter as OK, a second run, and destruction in either
 * order.
 */
#include "platform/ui/dialogs/PropertySheet.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/dialogs/DialogTemplate.h"
#include "platform/ui/dialogs/PropertyPage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using enum DialogItemKind;

constexpr int kEditId = 41;
constexpr int kEndedByTest = 77;

constexpr DialogItemTemplate kPageItems[] = {
    {kEditId, Edit, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, {5, 5, 80, 12}, ""},
};
constexpr DialogTemplate kFirstPage{
    .id = 9501, .caption = "Первая", .style = WS_CHILD, .rect = {0, 0, 120, 60}, .items = kPageItems};
constexpr DialogTemplate kSecondPage{
    .id = 9502, .caption = "Вторая", .style = WS_CHILD, .rect = {0, 0, 160, 40}, .items = kPageItems};
constexpr DialogTemplate kThirdPage{
    .id = 9503, .caption = "Третья", .style = WS_CHILD, .rect = {0, 0, 100, 90}, .items = kPageItems};

// Every page notes the framework's calls, page by page, in one log.
using CallLog = std::vector<std::string>;

class ProbePage : public CPropertyPage {
public:
    // A non-empty caption replaces the template's caption on the page's tab; only the second page
    // is given one.
    ProbePage(const DialogTemplate& dialogTemplate, std::string name, CallLog& log,
              std::string_view caption = {})
        : CPropertyPage(dialogTemplate.id, caption), m_name(std::move(name)), m_log(log) {
        RegisterDialogTemplate(dialogTemplate);
    }

    // When set, OnKillActive answers FALSE, which keeps the sheet on this page.
    BOOL keepWhenLeft = FALSE;
    // When set, OnApply answers FALSE, which stops Apply and OK.
    BOOL refuseApply = FALSE;
    CEdit edit;

    BOOL OnSetActive() override {
        Log("OnSetActive");
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override {
        Log("OnKillActive");
        return keepWhenLeft ? FALSE : CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override {
        Log("OnApply");
        return refuseApply ? FALSE : CPropertyPage::OnApply();
    }
    // These two only log and do not call the base class.
    void OnOK() override { Log("OnOK"); }
    void OnCancel() override { Log("OnCancel"); }

protected:
    BOOL OnInitDialog() override {
        Log("OnInitDialog");
        return CPropertyPage::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kEditId, edit); }

private:
    // Entries read like "2 OnApply", the form the expected logs match exactly.
    void Log(const std::string& call) { m_log.push_back(m_name + " " + call); }

    std::string m_name;
    CallLog& m_log;
};

// Finds the first button whose caption matches exactly, or nullptr. The tests dereference the
// result directly.
QPushButton* SheetButton(const CPropertySheet& sheet, const QString& text) {
    for (QPushButton* button : sheet.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

QTabBar* Tabs(const CPropertySheet& sheet) {
    return sheet.findChild<QTabBar*>();
}

class PropertySheet : public testing::Test {
protected:
    // Runs the sheet modally; act runs once the modal loop is running, and a run that act does not end is
    // ended with kEndedByTest.
    int RunModal(const std::function<void()>& act) {
        // The timer is parented to the sheet and fires inside the loop of DoModal. If act leaves
        // the sheet open, done(kEndedByTest) ends the loop so the test cannot hang, and the result
        // tells which of the two ended the run.
        QTimer::singleShot(0, &sheet, [this, act] {
            act();
            if (sheet.isVisible())
                sheet.done(kEndedByTest);
        });
        return sheet.DoModal();
    }
    void AddAllPages() {
        sheet.AddPage(&first);
        sheet.AddPage(&second);
        sheet.AddPage(&third);
    }

    CallLog log;
    // Pages refer to log, so log is declared first. Members are destroyed in reverse order, so the
    // sheet goes before the pages.
    ProbePage first{kFirstPage, "1", log};
    ProbePage second{kSecondPage, "2", log, "Своя"};
    ProbePage third{kThirdPage, "3", log};
    CPropertySheet sheet{"Свойства"};
};

TEST_F(PropertySheet, BuildsOnlyTheFirstShownPageAndEachOtherOnItsFirstActivation) {
    AddAllPages();
    std::vector<bool> builtAtStart;
    CallLog afterSwitching;
    RunModal([&] {
        for (ProbePage* page : {&first, &second, &third})
            builtAtStart.push_back(page->HasWindow());
        log.clear();
        Tabs(sheet)->setCurrentIndex(2);
        Tabs(sheet)->setCurrentIndex(0);
        Tabs(sheet)->setCurrentIndex(2);
        afterSwitching = log;
    });
    // Only the first page has a window when shown. Moving to the third builds it (OnInitDialog)
    // between the first's OnKillActive and its own OnSetActive. Returning to a built page skips
    // OnInitDialog, and the never-visited second page is never built.
    EXPECT_EQ(builtAtStart, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(afterSwitching, (CallLog{"1 OnKillActive", "3 OnInitDialog", "3 OnSetActive", "3 OnKillActive",
                                       "1 OnSetActive", "1 OnKillActive", "3 OnSetActive"}));
    EXPECT_FALSE(second.HasWindow());
    EXPECT_EQ(sheet.GetActivePage(), &third);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
}

TEST_F(PropertySheet, ShowsTheChosenPageFirstAndTabsCarryThePageCaptions) {
    AddAllPages();
    // Calling SetActivePage before DoModal picks the start page, so the second page is the only
    // one built and logged.
    ASSERT_TRUE(sheet.SetActivePage(&second));
    std::vector<QString> tabs;
    CPropertyPage* shown = nullptr;
    RunModal([&] {
        for (int i = 0; i < Tabs(sheet)->count(); ++i)
            tabs.push_back(Tabs(sheet)->tabText(i));
        shown = sheet.GetActivePage();
    });
    // The second tab shows the caption the page was given, and the others show their template
    // captions.
    EXPECT_EQ(tabs, (std::vector<QString>{"Первая", "Своя", "Третья"}));
    EXPECT_EQ(shown, &second);
    EXPECT_EQ(log, (CallLog{"2 OnInitDialog", "2 OnSetActive"}));
    EXPECT_EQ(sheet.GetPageCount(), 3);
    EXPECT_EQ(sheet.GetPage(0), &first);
    // An index past the last page answers nullptr.
    EXPECT_EQ(sheet.GetPage(3), nullptr);
}

TEST_F(PropertySheet, APageThatRefusesToBeLeftKeepsTheSheetOnIt) {
    AddAllPages();
    first.keepWhenLeft = TRUE;
    int tabAfterClick = -1;
    BOOL programmatic = TRUE;
    RunModal([&] {
        // The first page refuses to be left, so the tab click is undone (the tab stays 0) and
        // SetActivePage(2) answers FALSE; neither other page is built.
        Tabs(sheet)->setCurrentIndex(1);
        tabAfterClick = Tabs(sheet)->currentIndex();
        programmatic = sheet.SetActivePage(2);
    });
    EXPECT_EQ(tabAfterClick, 0);
    EXPECT_FALSE(programmatic);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_FALSE(second.HasWindow());
    EXPECT_FALSE(third.HasWindow());
}

TEST_F(PropertySheet, ApplyIsEnabledByAModifiedPageAndAppliesEveryBuiltPage) {
    AddAllPages();
    bool enabledAtStart = true;
    bool enabledWhenModified = false;
    bool enabledAfterApply = true;
    CallLog applying;
    RunModal([&] {
        // Apply starts disabled, and SetModified on a page enables it. A click first leaves the
        // active page (OnKillActive), then gives each built page OnApply followed by OnOK in page
        // order. The unbuilt third page is skipped, and afterwards Apply is disabled and the
        // modified flag cleared.
        QPushButton* apply = SheetButton(sheet, QStringLiteral("Применить"));
        enabledAtStart = apply->isEnabled();
        Tabs(sheet)->setCurrentIndex(1);
        second.SetModified();
        enabledWhenModified = apply->isEnabled();
        log.clear();
        apply->click();
        applying = log;
        enabledAfterApply = apply->isEnabled();
    });
    EXPECT_FALSE(enabledAtStart);
    EXPECT_TRUE(enabledWhenModified);
    EXPECT_FALSE(enabledAfterApply);
    EXPECT_FALSE(second.IsModified());
    EXPECT_EQ(applying, (CallLog{"2 OnKillActive", "1 OnApply", "1 OnOK", "2 OnApply", "2 OnOK"}));
}

TEST_F(PropertySheet, OkRunsEveryBuiltPagesOnOkAndEndsWithIdok) {
    AddAllPages();
    const int result = RunModal([&] {
        Tabs(sheet)->setCurrentIndex(2);
        log.clear();
        SheetButton(sheet, QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(result, IDOK);
    // OK applies the built pages (1 and 3) as Apply does and then ends the run with IDOK.
    EXPECT_EQ(log, (CallLog{"3 OnKillActive", "1 OnApply", "1 OnOK", "3 OnApply", "3 OnOK"}));
}

TEST_F(PropertySheet, APageRefusingToApplyKeepsTheSheetOpenOnThatPage) {
    AddAllPages();
    first.refuseApply = TRUE;
    bool visible = false;
    const int result = RunModal([&] {
        Tabs(sheet)->setCurrentIndex(1);
        // The first page refuses to apply, so OK leaves the sheet open and showing the first page.
        // The run ends only through kEndedByTest.
        SheetButton(sheet, QStringLiteral("OK"))->click();
        visible = sheet.isVisible();
    });
    EXPECT_TRUE(visible);
    EXPECT_EQ(result, kEndedByTest);
    EXPECT_EQ(sheet.GetActivePage(), &first);
}

TEST_F(PropertySheet, CancelEscapeAndCloseTellEveryBuiltPageAndEndWithIdcancel) {
    const std::vector<std::pair<const char*, std::function<void(CPropertySheet&)>>> ways = {
        {"button", [](CPropertySheet& s) { SheetButton(s, QStringLiteral("Отмена"))->click(); }},
        {"escape in a page's edit",
         [](CPropertySheet& s) {
             auto* page = dynamic_cast<ProbePage*>(s.GetActivePage());
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             // The Escape goes to the page's edit, not to the sheet, and still cancels the sheet.
             QApplication::sendEvent(&page->edit, &escape);
         }},
        {"close", [](CPropertySheet& s) { s.close(); }},
    };
    // Each way gets its own pages and sheet, so its log holds only that run. Only page 1 was ever
    // built, so it alone hears OnCancel, and each way ends with IDCANCEL.
    for (const auto& [way, cancel] : ways) {
        CallLog cancelLog;
        ProbePage a{kFirstPage, "1", cancelLog};
        ProbePage b{kSecondPage, "2", cancelLog};
        CPropertySheet cancelled("Отмена");
        cancelled.AddPage(&a);
        cancelled.AddPage(&b);
        QTimer::singleShot(0, &cancelled, [&, cancel = cancel] {
            cancelLog.clear();
            cancel(cancelled);
            if (cancelled.isVisible())
                cancelled.done(kEndedByTest);
        });
        EXPECT_EQ(cancelled.DoModal(), IDCANCEL) << way;
        EXPECT_EQ(cancelLog, CallLog{"1 OnCancel"}) << way;
    }
}

TEST_F(PropertySheet, EnterInAPageIsTheSheetsOk) {
    AddAllPages();
    const int result = RunModal([&] {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Return in a page's edit acts as the sheet's OK button.
        QApplication::sendEvent(&first.edit, &enter);
    });
    EXPECT_EQ(result, IDOK);
}

TEST_F(PropertySheet, ASecondRunShowsTheBuiltPagesAsTheyWereLeft) {
    AddAllPages();
    RunModal([&] {
        // The built page and its edit outlive the run. The second run therefore shows the text as
        // it was left, with no new OnInitDialog, and the log holds only the OK sequence.
        first.edit.SetWindowText("изменено");
        SheetButton(sheet, QStringLiteral("OK"))->click();
    });
    log.clear();
    std::string shownText;
    EXPECT_EQ(RunModal([&] {
                  shownText = first.edit.GetWindowText();
                  SheetButton(sheet, QStringLiteral("OK"))->click();
              }),
              IDOK);
    EXPECT_EQ(shownText, "изменено");
    EXPECT_EQ(log, (CallLog{"1 OnKillActive", "1 OnApply", "1 OnOK"}));
}

TEST(PropertySheetLifetime, PagesMayBeDestroyedBeforeOrAfterTheSheet) {
    CallLog log;
    auto runAndClose = [](CPropertySheet& sheet) {
        // Ends the run at once with IDOK, so only the first page gets built.
        QTimer::singleShot(0, &sheet, [&sheet] { sheet.done(IDOK); });
        sheet.DoModal();
    };
    {
        auto page = std::make_unique<ProbePage>(kFirstPage, "1", log);
        auto sheet = std::make_unique<CPropertySheet>("Страницы живут дольше");
        sheet->AddPage(page.get());
        runAndClose(*sheet);
        // Here the sheet goes first: the page keeps its window and can still be marked modified
        // with no sheet.
        sheet.reset();
        EXPECT_TRUE(page->HasWindow());
        page->SetModified();
    }
    {
        auto sheet = std::make_unique<CPropertySheet>("Лист живёт дольше");
        auto page = std::make_unique<ProbePage>(kFirstPage, "1", log);
        sheet->AddPage(page.get());
        runAndClose(*sheet);
        // Here the page goes first: the sheet drops it, so GetPage(0) answers nullptr.
        page.reset();
        EXPECT_EQ(sheet->GetPage(0), nullptr);
    }
}

} // namespace
