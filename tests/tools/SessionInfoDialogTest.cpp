// The session description: the texts of its rows under UTC, and the dialog that shows them.

#include "tools/SessionInfoDialog.h"
#include "tools/SessionInfoRows.h"

#include "platform/ui/controls/ListCtrl.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "session/file/SessionFileFormat.h"
#include "tests/card_ui/UtcTime.h"
#include "tests/support/DialogItems.h"
#include "tests/support/ModalUser.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using testsupport::Item;

// 3,000,000,000 samples of 1 ms from 29/11/2010 03:06:40 UTC.
constexpr SessionRecord kRecord{
    .SessionId = 12,
    .DeviceId = 345,
    .SampleCount = 3'000'000'000,
    .AnalogChannelCount = 8,
    .DigitalChannelCount = 16,
    .StartTime = 1'291'000'000'000'000.0,
    .EndTime = 1'291'000'000'000'000.0 + 3'000'000'000.0 * 1000.0,
    .SamplePeriod = 1000.0,
};

// The value column of the rows built for the record, in row order; the dialog test compares
// against the same list.
std::vector<std::string> Values(const SessionRecord& record) {
    std::vector<std::string> values;
    for (const SessionInfoRow& row : SessionInfoRowsOf(record))
        values.push_back(row.value);
    return values;
}

// Start 1,291,000,000,000,000 µs is 1,291,000,000 s. Adding 3e9 samples of 1000 µs gives 3,000,000
// s, or 34 days 17:20:00, which puts the end at 20:26:40 on 02/01/2011. The sample count exceeds
// 32 bits yet still shows in full.
TEST(SessionInfoRows, ShowTheWholeRecordInLocalTime) {
    // Held for the whole test so that dates are formatted in UTC.
    const testsupport::UtcTime utc;
    EXPECT_EQ(Values(kRecord),
              (std::vector<std::string>{"12", "345", "3000000000", "8", "16", "29/11/2010, 03:06:40",
                                        "02/01/2011, 20:26:40", "1000.00"}));
}

// A time the file holds that no calendar shows never reaches an integer conversion: its date stays empty
// and the other rows are shown as usual.
TEST(SessionInfoRows, ATimeBeyondTheCalendarShowsAnEmptyDate) {
    const testsupport::UtcTime utc;
    // NaN, both infinities and magnitudes too large for any calendar date.
    const double kTimes[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             1e300,
                             -1e300,
                             9.3e24};
    for (const double time : kTimes) {
        SCOPED_TRACE(time);
        SessionRecord record = kRecord;
        record.StartTime = time;
        record.EndTime = time;
        const std::vector<std::string> values = Values(record);
        // Rows 5 and 6 are start and end. Row 2, the sample count, shows that the rest of the
        // record is still formatted.
        EXPECT_EQ(values[5], "");
        EXPECT_EQ(values[6], "");
        EXPECT_EQ(values[2], "3000000000");
    }
}

class SessionInfoDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterProgramTemplates(); }

    // Runs the dialog on record; look sees it open, then its close button is pressed.
    static int Run(const SessionRecord* record, std::function<void(CDialog&)> look) {
        // The dialog exists before the user step is queued; the step presses close once it has
        // looked, and DoModal then returns.
        CSessionInfoDialog dialog(record);
        testsupport::ModalUser user;
        user.Then<CSessionInfoDialog>([&](CSessionInfoDialog& shown) {
            look(shown);
            Item<QPushButton>(shown, IDC_SESSION_INFO_CLOSE).click();
        });
        return dialog.DoModal();
    }
};

TEST_F(SessionInfoDialogTest, ListsTheParametersWithTheirValuesAndCloses) {
    const testsupport::UtcTime utc;
    std::vector<std::string> names;
    std::vector<std::string> values;
    const int result = Run(&kRecord, [&](CDialog& dialog) {
        auto& list = Item<CListCtrl>(dialog, IDC_SESSION_INFO_LIST);
        ASSERT_EQ(list.GetColumnCount(), 2);
        // Both columns have width 200.
        EXPECT_EQ(list.GetColumnWidth(0), 200);
        EXPECT_EQ(list.GetColumnWidth(1), 200);
        for (int row = 0; row < list.GetItemCount(); ++row) {
            names.push_back(list.GetItemText(row, 0));
            values.push_back(list.GetItemText(row, 1));
        }
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(names, (std::vector<std::string>{"ID Сессии", "ID Устройства", "Кол-во измерений",
                                               "Кол-во аналоговых каналов", "Кол-во цифровых каналов",
                                               "Начало сессии", "Окончание сессии", "Период выборки, мкс"}));
    // The dialog shows exactly the texts that SessionInfoRowsOf builds, in the same order.
    EXPECT_EQ(values, Values(kRecord));
}

// A null record gives an empty table; the dialog's result is not checked here.
TEST_F(SessionInfoDialogTest, WithoutARecordTheTableStaysEmpty) {
    Run(nullptr,
        [](CDialog& dialog) { EXPECT_EQ(Item<CListCtrl>(dialog, IDC_SESSION_INFO_LIST).GetItemCount(), 0); });
}

} // namespace
