// The active channel chooser run modally offscreen, as the main graph runs it, with the user's clicks and
// keys once it shows.

#include "tools/SelectActiveChannelDialog.h"

#include "platform/ui/controls/ListBox.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <QSizeGrip>
#include <QTimer>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// The code of a dialog the test's user left open.
constexpr int kLeftOpen = -2;

CListBox& ChannelList(CDialog& dialog) {
    auto* list = dynamic_cast<CListBox*>(dialog.GetDlgItem(IDC_ACTIVE_CHANNEL_LIST));
    if (!list)
        throw std::logic_error("no channel list");
    return *list;
}

// The rows' texts: the list keeps none of its own, each row's data points to its text.
std::vector<std::string> Rows(CListBox& list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetCount(); ++row)
        rows.emplace_back(reinterpret_cast<const char*>(list.GetItemData(row)));
    return rows;
}

void ClickRow(CListBox& list, int row) {
    CRect rect;
    ASSERT_NE(list.GetItemRect(row, &rect), LB_ERR);
    const QPoint at = QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2) -
                      list.viewport()->geometry().topLeft();
    testsupport::SendMouse(*list.viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    testsupport::SendMouse(*list.viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// The channels under a click: analog and digital numbers with their names.
struct Hits {
    std::vector<int> analog;
    std::vector<std::string> analogNames;
    std::vector<int> digital;
    std::vector<std::string> digitalNames;
};

struct Outcome {
    int result = 0;
    int channel = -1;
};

// Runs the chooser on the hits modally; user acts once it shows, and a dialog still open then is closed.
Outcome RunChooser(const Hits& hits, const std::function<void(SelectActiveChannelDialog&)>& user) {
    SelectActiveChannelDialog dialog(static_cast<int>(hits.analog.size()), hits.analog.data(),
                                     hits.analogNames.data(), static_cast<int>(hits.digital.size()),
                                     hits.digital.data(), hits.digitalNames.data());
    QTimer::singleShot(0, &dialog, [&] {
        user(dialog);
        if (dialog.isVisible())
            dialog.done(kLeftOpen);
    });
    Outcome outcome;
    outcome.result = dialog.DoModal();
    outcome.channel = dialog.GetSelectedChannel();
    return outcome;
}

const Hits kAnalogAndDigital{{3}, {"U3"}, {40}, {"D40"}};

class SelectActiveChannelDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterProgramTemplates(); }
};

TEST_F(SelectActiveChannelDialogTest, ListsEachGroupUnderItsHeadingAndAPickEndsItWithThatChannel) {
    std::vector<std::string> rows;
    const Outcome outcome = RunChooser(kAnalogAndDigital, [&](SelectActiveChannelDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString("Выбор активного канала"));
        rows = Rows(ChannelList(dialog));
        ClickRow(ChannelList(dialog), 3);
    });
    EXPECT_EQ(rows, (std::vector<std::string>{"Аналоговые каналы", "U3", "Цифровые каналы", "D40"}));
    EXPECT_EQ(outcome.result, IDOK);
    EXPECT_EQ(outcome.channel, 40);
}

TEST_F(SelectActiveChannelDialogTest, DigitalHitsAloneHaveOnlyTheirHeading) {
    const Hits digitalOnly{{}, {}, {33, 40, 95}, {"D33", "D40", "D95"}};
    std::vector<std::string> rows;
    const Outcome outcome = RunChooser(digitalOnly, [&](SelectActiveChannelDialog& dialog) {
        rows = Rows(ChannelList(dialog));
        ClickRow(ChannelList(dialog), 3);
    });
    EXPECT_EQ(rows, (std::vector<std::string>{"Цифровые каналы", "D33", "D40", "D95"}));
    EXPECT_EQ(outcome.result, IDOK);
    EXPECT_EQ(outcome.channel, 95);
}

// A heading is no channel: a click on one picks the first channel below it.
TEST_F(SelectActiveChannelDialogTest, ClickOnAHeadingPicksTheFirstChannelBelowIt) {
    const Hits twoOfEach{{3, 7}, {"U3", "U7"}, {40, 41}, {"D40", "D41"}};
    struct Case {
        int headingRow;
        int channel;
    };
    for (const Case& c : {Case{0, 3}, Case{3, 40}}) {
        SCOPED_TRACE(c.headingRow);
        const Outcome outcome = RunChooser(twoOfEach, [&](SelectActiveChannelDialog& dialog) {
            ClickRow(ChannelList(dialog), c.headingRow);
        });
        EXPECT_EQ(outcome.result, IDOK);
        EXPECT_EQ(outcome.channel, c.channel);
    }
}

TEST_F(SelectActiveChannelDialogTest, EscapeAndTheCloseBoxPickNothing) {
    const std::array<std::function<void(SelectActiveChannelDialog&)>, 2> dismissals{
        [](SelectActiveChannelDialog& dialog) { testsupport::PressKey(dialog, Qt::Key_Escape); },
        [](SelectActiveChannelDialog& dialog) { dialog.close(); },
    };
    for (const auto& dismiss : dismissals) {
        const Outcome outcome = RunChooser(kAnalogAndDigital, dismiss);
        EXPECT_EQ(outcome.result, IDCANCEL);
        EXPECT_EQ(outcome.channel, 0);
    }
}

// The list fills the dialog at every size, above a strip for the size grip; the dialog stays at least
// 200 x 100.
TEST_F(SelectActiveChannelDialogTest, ListFollowsTheSizeAndTheSizeHasAFloor) {
    struct Case {
        QSize asked;
        QSize got;
    };
    RunChooser(kAnalogAndDigital, [](SelectActiveChannelDialog& dialog) {
        const QSizeGrip* grip = dialog.findChild<QSizeGrip*>();
        ASSERT_NE(grip, nullptr);
        EXPECT_TRUE(grip->isVisible());
        for (const Case& c :
             {Case{{300, 250}, {300, 250}}, Case{{150, 60}, {200, 100}}, Case{{120, 300}, {200, 300}}}) {
            SCOPED_TRACE(c.asked.width());
            dialog.resize(c.asked);
            EXPECT_EQ(dialog.size(), c.got);
            EXPECT_EQ(ChannelList(dialog).geometry(), QRect(1, 1, c.got.width() - 2, c.got.height() - 15));
        }
    });
}

} // namespace
