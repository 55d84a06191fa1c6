/*
 * Checks the plain helpers behind the data-file conversion dialog, calling each one directly with
 * hand-built inputs, so no window or card is needed. The helpers cover the card file path, output
 * names and their extensions, the summary of a multi-session selection, the rows describing one
 * session, and the message and result session chosen when a conversion ends. Session headers start
 * from testsupport::ValidRgdSessionHeader and change only the fields a case is about. The
 * description tests keep a UtcTime alive while DescribeSession runs. Their expected times are the
 * header's clock time plus the run's offset.
 */
#include "card/ConversionResult.h"
#include "card/DataFileSurvey.h"
#include "card/ui/ConversionOutcome.h"
#include "card/ui/ConvertOutputNames.h"
#include "card/ui/SessionDescription.h"
#include "card/ui/SessionSelectionSummary.h"
#include "platform/core/ShellServices.h"
#include "tests/card_ui/UtcTime.h"
#include "tests/support/CardFileBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

using testsupport::UtcTime;

// Joining never doubles the slash: a folder given with or without a trailing slash yields the same
// path, and the root keeps its single slash.
TEST(ConvertOutputNames, PlaceTheCardFileAndTheDefaultOutputInTheirFolders) {
    EXPECT_EQ(CardDataFilePath("/media/card"), "/media/card/data.rgd");
    EXPECT_EQ(CardDataFilePath("/media/card/"), "/media/card/data.rgd");
    EXPECT_EQ(CardDataFilePath("/"), "/data.rgd");

    RgdSessionHeader header = testsupport::ValidRgdSessionHeader();
    header.SessionId = 5;
    header.DeviceId = 3;
    header.AnalogCount = 8;
    header.DigitalCount = 16;
    // The default name joins SessionId, DeviceId, AnalogCount and DigitalCount with underscores
    // under .gv, so 5, 3, 8 and 16 give 5_3_8_16.gv.
    EXPECT_EQ(DefaultOutputName("/data/", header), "/data/5_3_8_16.gv");
    EXPECT_EQ(DefaultOutputName("/data", header), "/data/5_3_8_16.gv");

    EXPECT_EQ(FolderOfFile("/media/card/data.rgd"), "/media/card");
    // A file at the root has "/" as its folder, not an empty string.
    EXPECT_EQ(FolderOfFile("/data.rgd"), "/");
}

// text set to true asks for .txt and false asks for .gv.
TEST(ConvertOutputNames, SwapOnlyTheExtensionOfTheFileName) {
    struct Case {
        const char* name;
        bool text;
        const char* swapped;
    };
    // Only the final path component's extension counts: the dot in the folder Data.2011 is left
    // alone, a name without an extension gains one, and a.b.gv keeps its a.b stem because only the
    // part after the last dot is swapped.
    const Case cases[] = {
        {"/data/5_3_8_16.gv", true, "/data/5_3_8_16.txt"},
        {"/data/5_3_8_16.txt", false, "/data/5_3_8_16.gv"},
        {"/data/Data.2011/s", true, "/data/Data.2011/s.txt"},
        {"/data/Data.2011/s.gv", true, "/data/Data.2011/s.txt"},
        {"/data/a.b.gv", false, "/data/a.b.gv"},
        {"session", true, "session.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithConversionExtension(c.name, c.text), c.swapped) << c.name;
}

// Only the file name survives: the new folder replaces the old one, a trailing slash on it is not
// doubled, and a bare name is placed inside it.
TEST(ConvertOutputNames, MoveTheFileNameIntoAnotherFolder) {
    EXPECT_EQ(MovedToFolder("/data/Data.2011/5_3_8_16.txt", "/home/user/out"), "/home/user/out/5_3_8_16.txt");
    EXPECT_EQ(MovedToFolder("/data/5_3_8_16.gv", "/"), "/5_3_8_16.gv");
    EXPECT_EQ(MovedToFolder("5_3_8_16.gv", "/out/"), "/out/5_3_8_16.gv");
}

// The arrays are indexed by the selected positions. {0, 1} share profile 4 and flag 1, so both are
// common. {1, 2} differ in both, giving profile 0 and no text flag. A single selection reports its
// own values.
TEST(SessionSelectionSummary, NamesTheCommonProfileAndTextFlagOrNone) {
    const std::int32_t profiles[] = {4, 4, 7};
    const std::int32_t textFlags[] = {1, 1, 0};

    const SessionSelectionSummary same = SummarizeSelection({0, 1}, profiles, textFlags);
    EXPECT_EQ(same.CommonProfileId, 4);
    EXPECT_EQ(same.CommonTextFlag, true);

    const SessionSelectionSummary mixed = SummarizeSelection({1, 2}, profiles, textFlags);
    EXPECT_EQ(mixed.CommonProfileId, 0);
    EXPECT_EQ(mixed.CommonTextFlag, std::nullopt);

    const SessionSelectionSummary one = SummarizeSelection({2}, profiles, textFlags);
    EXPECT_EQ(one.CommonProfileId, 7);
    EXPECT_EQ(one.CommonTextFlag, false);
}

TEST(SessionDescription, DescribesTheRunInLocalTime) {
    UtcTime utc;
    RgdSessionHeader header = testsupport::ValidRgdSessionHeader(); // 2011-03-14 10:20:30, 1 ms
    header.SessionId = 5;
    header.DeviceId = 3;
    // 2 + 2 + 1 bytes a sample: 101 samples a block.
    const SessionRun run{5, 1000, 17, 3000};

    // The expected rows trace as follows. 101 samples a block times 3000 blocks gives 303000
    // samples. The start lies 1000 blocks × 101 samples × 1 ms = 101 s after 10:20:30, so
    // 10:22:11. The end is 303 s later, at 10:27:14. A 1 ms period shows as 1000.000.
    const std::optional<SessionDescription> rows = DescribeSession(header, run);
    ASSERT_TRUE(rows);
    EXPECT_THAT(*rows, ElementsAre("5", "3", "2", "3", "303000", "14, March, 2011, 10:22:11",
                                   "14, March, 2011, 10:27:14", "1000.000"));
}

// With no channels the same run gives a sample count of 0, and both the start and the end fall on
// the header's own time.
TEST(SessionDescription, ShowsNoSamplesForAHeaderWithoutChannels) {
    UtcTime utc;
    RgdSessionHeader header = testsupport::ValidRgdSessionHeader();
    header.AnalogCount = 0;
    header.DigitalCount = 0;
    const std::optional<SessionDescription> rows = DescribeSession(header, SessionRun{5, 1000, 17, 3000});
    ASSERT_TRUE(rows);
    EXPECT_EQ((*rows)[4], "0");
    EXPECT_EQ((*rows)[5], "14, March, 2011, 10:20:30");
    EXPECT_EQ((*rows)[6], "14, March, 2011, 10:20:30");
}

// February 30 is no date. A period of INT64_MAX picoseconds over the largest block numbers lands
// past any time the calendar can show. In both cases no rows come back rather than wrong ones.
TEST(SessionDescription, GivesNothingForADateThatIsNoneOrTimesBeyondTheCalendar) {
    RgdSessionHeader noDate = testsupport::ValidRgdSessionHeader();
    noDate.Month = 2;
    noDate.Day = 30;
    EXPECT_EQ(DescribeSession(noDate, SessionRun{5, 0, 17, 10}), std::nullopt);

    RgdSessionHeader endless = testsupport::ValidRgdSessionHeader();
    endless.PeriodPs = INT64_MAX;
    EXPECT_EQ(DescribeSession(endless, SessionRun{5, 0xFFFFFFFFu, 17, 0xFFFFFFFFu}), std::nullopt);
}

// Each result code maps to its own text and box type. Only the done message carries the
// skipped-block count. Codes the helpers do not know, 4 and 7 here, fall back to the unknown-error
// text with an error icon.
TEST(ConversionOutcome, TellsEachEndingInItsOwnWords) {
    struct Case {
        LPARAM result;
        WPARAM missing;
        DialogMessage message;
    };
    const Case conversions[] = {
        {kConvertDone, 12, {"Преобразование закончено. Пропущеных блоков - 12", MB_OK | MB_ICONINFORMATION}},
        {kConvertCannotOpen, 0, {"Ошибка при открытии .rgd файла", MB_OK | MB_ICONERROR}},
        {kConvertStopped, 4, {"Прервано пользователем", MB_OK}},
        {kConvertReadError, 0, {"Ошибка при чтении .rgd файла", MB_OK | MB_ICONERROR}},
        {kConvertBlockNumberJump, 0, {"Неверное значение bnum", MB_OK | MB_ICONERROR}},
        {kConvertSessionWriteError, 0, {"Ошибка при записи файла", MB_OK | MB_ICONERROR}},
        {kConvertSummaryWriteError, 0, {"Ошибка при записи файла", MB_OK | MB_ICONERROR}},
        {4, 0, {"Неизвестная ошибка", MB_OK | MB_ICONERROR}},
    };
    for (const Case& c : conversions)
        EXPECT_EQ(ConversionResultMessage(c.result, c.missing), c.message) << c.result;

    // Sessions left unwritten are named after the count, as the list names them, with a warning; an ending
    // other than done has its own words only.
    const std::vector<std::string> unwritten = {"ID Сессии - 5", "ID Сессии - 7"};
    // With unwritten sessions, the done message gains a line that joins their list names with
    // commas, and its icon turns from information to warning.
    EXPECT_EQ(
        ConversionResultMessage(kConvertDone, 3, unwritten),
        (DialogMessage{
            "Преобразование закончено. Пропущеных блоков - 3\nНе записаны: ID Сессии - 5, ID Сессии - 7",
            MB_OK | MB_ICONWARNING}));
    EXPECT_EQ(ConversionResultMessage(kConvertStopped, 0, unwritten),
              (DialogMessage{"Прервано пользователем", MB_OK}));

    // Survey failures have texts separate from the conversion's and take no count.
    const Case surveys[] = {
        {kIndexCannotOpen, 0, {"Ошибка при открытии файла", MB_OK | MB_ICONERROR}},
        {kIndexReadError, 0, {"Ошибка при чтении файла", MB_OK | MB_ICONERROR}},
        {kIndexBadHeader, 0, {"Ошибка в заголовке файла", MB_OK | MB_ICONERROR}},
        {7, 0, {"Неизвестная ошибка", MB_OK | MB_ICONERROR}},
    };
    for (const Case& c : surveys)
        EXPECT_EQ(SurveyFailureMessage(c.result), c.message) << c.result;
}

// The first flag picks the quick conversion, which looks only at the last session. The second flag
// walks back to the last session that was both written and not marked for text. With neither flag
// set, the name is empty. A .txt name comes back with .gv. For example, written {1, 0, 1} skips
// /d/3 as text and /d/2 as unwritten, leaving /d/1.gv.
TEST(ConversionOutcome, HandsBackTheLastSessionOrTheLastConvertedOneNotMarkedForText) {
    const std::vector<std::string> names = {"/d/1.gv", "/d/2.gv", "/d/3.txt"};
    const std::vector<std::int32_t> textFlags = {0, 0, 1};
    const std::vector<std::int32_t> all = {1, 1, 1};
    // A text table is no session: the quick conversion of one opens nothing.
    EXPECT_EQ(ResultSessionName(true, false, names, textFlags, std::vector<std::int32_t>{0, 0, 1}), "");
    EXPECT_EQ(ResultSessionName(true, false, names, std::vector<std::int32_t>{0, 0, 0},
                                std::vector<std::int32_t>{0, 0, 1}),
              "/d/3.gv");
    // The quick conversion's session left unwritten is not handed back.
    EXPECT_EQ(ResultSessionName(true, false, names, textFlags, std::vector<std::int32_t>{1, 1, 0}), "");
    EXPECT_EQ(ResultSessionName(false, true, names, textFlags, all), "/d/2.gv");
    EXPECT_EQ(ResultSessionName(false, false, names, textFlags, all), "");
    EXPECT_EQ(ResultSessionName(false, true, names, std::vector<std::int32_t>{1, 1, 1}, all), "");
    // A session left out of the run is passed over, however late in the list.
    EXPECT_EQ(ResultSessionName(false, true, names, textFlags, std::vector<std::int32_t>{1, 0, 1}),
              "/d/1.gv");
    EXPECT_EQ(ResultSessionName(false, true, names, textFlags, std::vector<std::int32_t>{0, 0, 1}), "");
}

// Any extension, or none, is replaced by .gv, and a dot in a folder name is not taken for one.
TEST(ConversionOutcome, HandsBackTheGvWrittenForANameWithAnotherExtensionOrNone) {
    const std::vector<std::string> names = {"/d/a.b/S1", "/d/S2.dat"};
    const std::vector<std::int32_t> sessions = {0, 0};
    EXPECT_EQ(ResultSessionName(true, false, names, sessions, std::vector<std::int32_t>{1, 1}), "/d/S2.gv");
    EXPECT_EQ(ResultSessionName(false, true, names, sessions, std::vector<std::int32_t>{1, 0}),
              "/d/a.b/S1.gv");
}

} // namespace
