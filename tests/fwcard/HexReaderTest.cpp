/*
 * Checks the two Intel-HEX reading functions. HexToInt turns a text of hexadecimal digits into an
 * int and throws EConvertError on any other text. ReadHexRecord reads one record per call from a
 * stream into a HexRecord the caller reuses, and advances a line counter the caller also holds.
 * Because the same record and counter carry over from call to call, the tests make their reads in
 * the order the records stand in the text. Damaged input is reported by an exception whose message
 * must name the line of the record.
 */
#include "fwcard/Exceptions.h"
#include "fwcard/HexRecord.h"
#include "tests/support/HexFileText.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace fwcard;

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Only the first Count bytes of Data belong to the record; the container goes on past them.
std::vector<std::uint8_t> DataOf(const HexRecord& record) {
    return {record.Data.begin(), record.Data.begin() + record.Count};
}

TEST(HexToIntTest, ReadsHexadecimalDigitsOfEitherCase) {
    // Digits of both cases are read, leading zeros included, up to "7FFFFFFF", which is INT_MAX.
    const std::pair<const char*, int> cases[] = {
        {"0", 0}, {"7f", 0x7F}, {"FF", 0xFF}, {"aBcD", 0xABCD}, {"00F0", 0xF0}, {"7FFFFFFF", INT_MAX},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(value, HexToInt(text)) << text;
}

TEST(HexToIntTest, RefusesEveryOtherText) {
    // Only bare digits are read: an empty text, a prefix, a sign, blanks or a colon are refused,
    // and "80000000", one past INT_MAX, does not fit an int.
    for (const char* text : {"", "0x10", "$10", "1G", "-1", "+1", " 1", "1 ", ":0", "80000000"})
        EXPECT_THROW(HexToInt(text), EConvertError) << '"' << text << '"';
}

TEST(HexRecordReaderTest, ReadsEachRecordInTurnAndStopsAtTheEnd) {
    // The four records are an extended linear address record, eight data bytes at 0, three bytes
    // at 0xFFF8 and the end record.
    std::istringstream in(":0200000401F009\r\n"
                          ":080000000102030004050600E3\r\n"
                          ":03FFF800AABBCCD5\r\n"
                          ":00000001FF\r\n");
    // One record is reused for every read, so the test can see whether a short record keeps bytes
    // from a longer one.
    HexRecord record;
    int line = 1;

    ASSERT_TRUE(ReadHexRecord(in, record, line));
    EXPECT_EQ(kHexExtendedLinearAddressRecord, record.Type);
    EXPECT_EQ(0, record.Address);
    EXPECT_THAT(DataOf(record), ElementsAre(0x01, 0xF0));

    ASSERT_TRUE(ReadHexRecord(in, record, line));
    EXPECT_EQ(kHexDataRecord, record.Type);
    EXPECT_THAT(DataOf(record), ElementsAre(1, 2, 3, 0, 4, 5, 6, 0));

    // A shorter record after a longer one keeps none of its bytes.
    ASSERT_TRUE(ReadHexRecord(in, record, line));
    EXPECT_EQ(0xFFF8, record.Address);
    EXPECT_THAT(DataOf(record), ElementsAre(0xAA, 0xBB, 0xCC));
    // The bytes past the three read are zero; none are left over from the eight-byte record
    // before.
    EXPECT_TRUE(
        std::all_of(record.Data.begin() + 3, record.Data.end(), [](std::uint8_t byte) { return byte == 0; }));

    ASSERT_TRUE(ReadHexRecord(in, record, line));
    EXPECT_EQ(kHexEndOfFileRecord, record.Type);
    EXPECT_EQ(0, record.Count);
    // Once the fourth record has been read, the counter holds its line, 4.
    EXPECT_EQ(4, line);

    // At the end of the stream the reader returns false rather than throwing, and the counter has
    // moved to 5, past the last line end.
    EXPECT_FALSE(ReadHexRecord(in, record, line));
    EXPECT_EQ(5, line);
}

TEST(HexRecordReaderTest, SkipsTextBetweenRecordsAndReadsLowerCase) {
    // A comment line and an empty line come before the record, which is indented and written in
    // lower case.
    std::istringstream in("; image of the test\n\n  :04123400deadbeef7e");
    HexRecord record;
    int line = 1;

    ASSERT_TRUE(ReadHexRecord(in, record, line));
    EXPECT_EQ(3, line);
    EXPECT_EQ(0x1234, record.Address);
    EXPECT_THAT(DataOf(record), ElementsAre(0xDE, 0xAD, 0xBE, 0xEF));
    // No end record follows, yet the reader only returns false; it leaves any demand for an end
    // record to its callers.
    EXPECT_FALSE(ReadHexRecord(in, record, line));
}

TEST(HexRecordReaderTest, RefusesADamagedRecordNamingItsLine) {
    struct Case {
        const char* what;
        const char* text;
        const char* reason;
    };
    // Each damaged record stands on line 3, after a good record and an empty line.
    const Case cases[] = {
        {"wrong checksum", ":0400100001020304E3", "контрольная сумма записи 0xE3, а должна быть 0xE2"},
        {"no checksum at the end of the stream", ":0400100001020304", "оборвана концом файла"},
        {"end of the stream inside the count", ":0", "оборвана концом файла"},
        {"record broken by a line end", ":04001000010203\n:00000001FF",
         "«\n:» не является шестнадцатеричным"},
        {"letter in the address", ":04G0100001020304E2", "«G0» не является шестнадцатеричным"},
        {"segment address record", ":020000021000EC", "тип 02"},
    };
    for (const Case& c : cases) {
        std::istringstream in(std::string(":0200000401F009\r\n\r\n") + c.text);
        HexRecord record;
        int line = 1;
        ASSERT_TRUE(ReadHexRecord(in, record, line)) << c.what;
        try {
            ReadHexRecord(in, record, line);
            ADD_FAILURE() << c.what << " was read";
        } catch (const EConvertError& error) {
            // The message must name both that line and the reason for the case.
            EXPECT_THAT(error.what(), AllOf(HasSubstr("строке 3 "), HasSubstr(c.reason))) << c.what;
        }
    }
}

TEST(HexRecordReaderTest, ReadsDataRecordsOnlyAtTheStartOfAProcessorWord) {
    // Every processor word takes 4 bytes of the image; a record at any other offset begins inside a word.
    const std::pair<std::uint16_t, bool> cases[] = {
        {0x0000, true},  {0x0004, true},  {0xFFFC, true},  {0x0001, false},
        {0x0002, false}, {0x0003, false}, {0x0006, false}, {0xFFFE, false},
    };
    for (const auto& [address, read] : cases) {
        std::istringstream in(":0200000401F009\r\n" +
                              testsupport::HexLine(kHexDataRecord, address, {1, 2, 3, 0, 4, 5, 6, 0}));
        HexRecord record;
        int line = 1;
        ASSERT_TRUE(ReadHexRecord(in, record, line));
        if (read) {
            ASSERT_TRUE(ReadHexRecord(in, record, line)) << std::hex << address;
            EXPECT_EQ(address, record.Address);
            continue;
        }
        try {
            ReadHexRecord(in, record, line);
            ADD_FAILURE() << std::hex << address << " was read";
        } catch (const EConvertError& error) {
            char shown[8];
            // The address appears in the message as 0x and four upper-case hex digits; for example
            // 6 shows as "0x0006".
            std::snprintf(shown, sizeof shown, "0x%04X", unsigned{address});
            EXPECT_THAT(error.what(),
                        AllOf(HasSubstr("строке 2 "), HasSubstr(shown), HasSubstr("внутри слова")));
        }
    }
}

TEST(HexRecordReaderTest, ReportsAStreamThatCannotBeRead) {
    const testsupport::TempDir dir;
    // A folder opens as an ifstream but cannot be read from, so the reader throws EFileStreamError
    // instead of returning false as it does at the end of data.
    std::ifstream folder(dir.Path(), std::ios::binary);
    HexRecord record;
    int line = 1;
    EXPECT_THROW(ReadHexRecord(folder, record, line), EFileStreamError);
}

} // namespace
