/*
 * Checks the 2,048-byte session table entry: each field decoded from its offset, encoding back
 * with unused bytes zero and names cut to 16 bytes, the unit-name table, and the fault that
 * CheckRgdSessionHeader reports. The validity tests run under a fixture that pins TZ, because the
 * start time is turned into seconds as local calendar time. A changed zone moves that instant, and
 * a daylight-saving jump can remove it. Each validity case patches one field of the header from
 * ValidRgdSessionHeader, so the fault found belongs to that field.
 */
#include "card/RgdSessionHeader.h"
#include "card/RgdSessionValidity.h"
#include "card/RgdTime.h"
#include "card/RgdUnitNames.h"
#include "tests/support/CardFileBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::ValidRgdSessionHeader;

// A zeroed entry of full size, so fields a test leaves unwritten decode as zero.
std::vector<std::uint8_t> Entry() {
    return std::vector<std::uint8_t>(kRgdSessionHeaderSize, 0);
}

// Layout: ids at 0 and 2, six date and time bytes at 4, the 64-bit period at 12, and the channel
// counts at 20 and 21. Then come 32 analog descriptors of 11 bytes from 22 (descriptor 31 at 22 +
// 31 · 11 = 363), 32 analog names of 16 bytes from 512, and 64 digital names of 16 bytes from
// 1,024, which puts name 63 at 2,032.
TEST(RgdSessionHeaderTest, DecodesEveryFieldFromItsOffset) {
    std::vector<std::uint8_t> entry = Entry();
    const std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> fields = {
        {0, {0x02, 0x01}},                                      // session id
        {2, {0x04, 0x03}},                                      // device id
        {4, {12, 2, 29, 23, 59, 58}},                           // 2012-02-29 23:59:58
        {12, {0x00, 0xCA, 0x9A, 0x3B, 0x00, 0x00, 0x00, 0x80}}, // period, top bit set
        {20, {2, 9}},
        {22, {40, 0xFA, 0xFF, 0x7F, 0x10, 0x27, 0x01, 0x80, 0xE8}}, // analog descriptor 0
        {33, {3, 6, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x08}},     // analog descriptor 1
        {363, {1, 0, 5, 0, 5, 0, 5, 0, 16}},                        // analog descriptor 31
        {512, {0xD2, 0xEE, 0xEA}},                                  // "Ток"
        {528, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q'}},
        {1024, {0xCF, 0xF3, 0xF1, 0xEA, 0x00, 'x'}}, // "Пуск", text after the NUL ignored
        {2032, {'L', 'a', 's', 't'}},                // digital name 63
    };
    for (const auto& [offset, bytes] : fields)
        std::copy(bytes.begin(), bytes.end(), entry.begin() + static_cast<std::ptrdiff_t>(offset));

    const RgdSessionHeader h = DecodeRgdSessionHeader(entry.data());
    EXPECT_EQ(0x0102, h.SessionId);
    EXPECT_EQ(0x0304, h.DeviceId);
    EXPECT_EQ(12, h.Year);
    EXPECT_EQ(2, h.Month);
    EXPECT_EQ(29, h.Day);
    EXPECT_EQ(23, h.Hour);
    EXPECT_EQ(59, h.Minute);
    EXPECT_EQ(58, h.Second);
    // The period is read as a signed 64-bit value with no bit masked, so a set top bit decodes as
    // a negative period.
    EXPECT_EQ(static_cast<std::int64_t>(0x800000003B9ACA00ull), h.PeriodPs);
    EXPECT_EQ(2, h.AnalogCount);
    EXPECT_EQ(9, h.DigitalCount);
    // A descriptor holds the unit code, a signed exponent byte, then range high, nominal and range
    // low as little-endian 16-bit values, and the signed width at byte 8. So 0xFA is -6, 0x8001 is
    // -32,767 and 0xE8 is -24.
    EXPECT_EQ(40, h.Analog[0].UnitCode);
    EXPECT_EQ(-6, h.Analog[0].Exponent);
    EXPECT_EQ(0x7FFF, h.Analog[0].RangeHigh);
    EXPECT_EQ(10000, h.Analog[0].Nominal);
    EXPECT_EQ(-32767, h.Analog[0].RangeLow);
    EXPECT_EQ(-24, h.Analog[0].Width);
    EXPECT_EQ(3, h.Analog[1].UnitCode);
    EXPECT_EQ(6, h.Analog[1].Exponent);
    EXPECT_EQ(1, h.Analog[1].RangeHigh);
    EXPECT_EQ(2, h.Analog[1].Nominal);
    EXPECT_EQ(0, h.Analog[1].RangeLow);
    EXPECT_EQ(8, h.Analog[1].Width);
    EXPECT_EQ(16, h.Analog[31].Width);
    // Names take one byte per character and end at the first NUL, or at the field's 16th byte when
    // there is none.
    EXPECT_EQ("Ток", h.AnalogNames[0]);
    EXPECT_EQ("ABCDEFGHIJKLMNOP", h.AnalogNames[1]); // 16 characters and no terminator
    EXPECT_EQ("Пуск", h.DigitalNames[0]);
    EXPECT_EQ("Last", h.DigitalNames[63]);
}

TEST(RgdSessionHeaderTest, EncodesWhatItDecodesAndLeavesUnusedBytesZero) {
    // Judging by the values read back, the valid header gives analog channel 0 Exponent -1 and
    // RangeLow -1,000, gives channel 1 width -12, and names analog channel 0 and digital channel
    // 2.
    RgdSessionHeader header = ValidRgdSessionHeader();
    header.DigitalNames[63] = "Шестнадцать букв!"; // 17 characters, cut to 16
    const std::vector<std::uint8_t> entry = EncodeRgdSessionHeader(header);
    ASSERT_EQ(kRgdSessionHeaderSize, entry.size());
    EXPECT_EQ(0, entry[10]);
    EXPECT_EQ(0, entry[11]);
    // Bytes 374 to 511 lie between the end of the last descriptor, 363 + 11, and the first name,
    // so nothing fills them.
    for (std::size_t i = 374; i < 512; ++i)
        ASSERT_EQ(0, entry[i]) << i;
    // A descriptor uses 9 of its 11 bytes, and the last two stay zero.
    EXPECT_EQ(0x00, entry[22 + 9]); // unused bytes of descriptor 0
    EXPECT_EQ(0xF4, entry[33 + 8]); // width -12 of descriptor 1
    EXPECT_EQ(0xD2, entry[512]);    // "Т" of "Ток фазы A"
    EXPECT_EQ(0xE2, entry[2047]);   // the 16th character "в" fills the field to its end

    const RgdSessionHeader back = DecodeRgdSessionHeader(entry.data());
    EXPECT_EQ(header.PeriodPs, back.PeriodPs);
    EXPECT_EQ(-1, back.Analog[0].Exponent);
    EXPECT_EQ(-1000, back.Analog[0].RangeLow);
    EXPECT_EQ("Ток фазы A", back.AnalogNames[0]);
    EXPECT_EQ("Авария", back.DigitalNames[2]);
    EXPECT_EQ("Шестнадцать букв", back.DigitalNames[63]);
}

// A unit code indexes the table directly, and code 0 has an empty name.
TEST(RgdSessionHeaderTest, UnitNamesByCode) {
    EXPECT_EQ("", g_astrUnitNames[0]);
    EXPECT_EQ("m", g_astrUnitNames[1]);
    EXPECT_EQ("*C", g_astrUnitNames[15]);
    EXPECT_EQ("m3/min", g_astrUnitNames[19]);
    EXPECT_EQ("%", g_astrUnitNames[28]);
    EXPECT_EQ("kg/cm2", g_astrUnitNames[31]);
    EXPECT_EQ("kvar*h", g_astrUnitNames[36]);
    EXPECT_EQ("*", g_astrUnitNames[40]);
}

// Local-time conversions must not depend on the machine's zone or its daylight-saving rules.
class RgdSessionValidityTest : public ::testing::Test {
protected:
    // Saves TZ, which may be unset, and switches to UTC0. tzset makes the C library reread TZ;
    // TearDown restores the saved value even after a test has changed TZ itself.
    void SetUp() override {
        if (const char* tz = std::getenv("TZ"))
            m_savedTz = tz;
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
    }
    void TearDown() override {
        if (m_savedTz)
            ::setenv("TZ", m_savedTz->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was unset, so TearDown removes TZ rather than setting it to an empty string.
    std::optional<std::string> m_savedTz;
};

// Rules the cases show: non-zero session and device ids; at least one channel, at most 32 analog
// and 64 digital; a period above zero. The date must be real with years counted from 2000, so year
// 0 is the leap year 2000 and year 100 the non-leap 2100. Also: times below 24:00:00, unit codes
// up to 40, exponent -6 passing and ±7 failing, non-zero range high and nominal, no -32,768 in any
// of the three range values, and |width| from 8 to 24. Slots past AnalogCount go unchecked.
TEST_F(RgdSessionValidityTest, OneFieldAtATime) {
    using F = RgdSessionFault;
    struct Case {
        const char* what;
        std::function<void(RgdSessionHeader&)> patch;
        RgdSessionFault fault;
    };
    const Case cases[] = {
        {"unchanged", [](auto&) {}, F::None},
        {"session id 0", [](auto& h) { h.SessionId = 0; }, F::NoSessionId},
        {"device id 0", [](auto& h) { h.DeviceId = 0; }, F::NoDeviceId},
        {"no channels", [](auto& h) { h.AnalogCount = h.DigitalCount = 0; }, F::NoChannels},
        {"digital only", [](auto& h) { h.AnalogCount = 0; }, F::None},
        {"analog only", [](auto& h) { h.DigitalCount = 0; }, F::None},
        {"nA 33", [](auto& h) { h.AnalogCount = 33; }, F::TooManyAnalogChannels},
        {"nA 255", [](auto& h) { h.AnalogCount = 255; }, F::TooManyAnalogChannels},
        {"nD 64", [](auto& h) { h.DigitalCount = 64; }, F::None},
        {"nD 65", [](auto& h) { h.DigitalCount = 65; }, F::TooManyDigitalChannels},
        {"period 0", [](auto& h) { h.PeriodPs = 0; }, F::BadPeriod},
        {"period -1", [](auto& h) { h.PeriodPs = -1; }, F::BadPeriod},
        {"period lowest", [](auto& h) { h.PeriodPs = INT64_MIN; }, F::BadPeriod},
        {"period 1", [](auto& h) { h.PeriodPs = 1; }, F::None},
        {"2012-02-29", [](auto& h) { h.Year = 12, h.Month = 2, h.Day = 29; }, F::None},
        {"2011-02-29", [](auto& h) { h.Year = 11, h.Month = 2, h.Day = 29; }, F::BadStartTime},
        {"2000-02-29", [](auto& h) { h.Year = 0, h.Month = 2, h.Day = 29; }, F::None},
        {"2100-02-29", [](auto& h) { h.Year = 100, h.Month = 2, h.Day = 29; }, F::BadStartTime},
        {"2011-02-30", [](auto& h) { h.Year = 11, h.Month = 2, h.Day = 30; }, F::BadStartTime},
        {"2011-04-31", [](auto& h) { h.Month = 4, h.Day = 31; }, F::BadStartTime},
        {"2011-12-31", [](auto& h) { h.Month = 12, h.Day = 31; }, F::None},
        {"month 0", [](auto& h) { h.Month = 0; }, F::BadStartTime},
        {"month 13", [](auto& h) { h.Month = 13; }, F::BadStartTime},
        {"day 0", [](auto& h) { h.Day = 0; }, F::BadStartTime},
        {"23:59:59", [](auto& h) { h.Hour = 23, h.Minute = 59, h.Second = 59; }, F::None},
        {"hour 24", [](auto& h) { h.Hour = 24; }, F::BadStartTime},
        {"minute 60", [](auto& h) { h.Minute = 60; }, F::BadStartTime},
        {"second 60", [](auto& h) { h.Second = 60; }, F::BadStartTime},
        {"unit 40", [](auto& h) { h.Analog[1].UnitCode = 40; }, F::None},
        {"unit 41", [](auto& h) { h.Analog[1].UnitCode = 41; }, F::BadUnitCode},
        {"exponent -6", [](auto& h) { h.Analog[1].Exponent = -6; }, F::None},
        {"exponent 7", [](auto& h) { h.Analog[1].Exponent = 7; }, F::BadExponent},
        {"exponent -7", [](auto& h) { h.Analog[0].Exponent = -7; }, F::BadExponent},
        {"range high 0", [](auto& h) { h.Analog[0].RangeHigh = 0; }, F::ZeroRangeOrNominal},
        {"nominal 0", [](auto& h) { h.Analog[1].Nominal = 0; }, F::ZeroRangeOrNominal},
        {"range low 0", [](auto& h) { h.Analog[0].RangeLow = 0; }, F::None},
        {"range high -32768", [](auto& h) { h.Analog[0].RangeHigh = -32768; }, F::ValueOutOfRange},
        {"nominal -32768", [](auto& h) { h.Analog[0].Nominal = -32768; }, F::ValueOutOfRange},
        {"range low -32768", [](auto& h) { h.Analog[1].RangeLow = -32768; }, F::ValueOutOfRange},
        {"range low -32767", [](auto& h) { h.Analog[1].RangeLow = -32767; }, F::None},
        {"width 8", [](auto& h) { h.Analog[1].Width = 8; }, F::None},
        {"width -24", [](auto& h) { h.Analog[1].Width = -24; }, F::None},
        {"width 7", [](auto& h) { h.Analog[1].Width = 7; }, F::BadWidth},
        {"width -25", [](auto& h) { h.Analog[0].Width = -25; }, F::BadWidth},
        {"width 0", [](auto& h) { h.Analog[0].Width = 0; }, F::BadWidth},
        {"faulty slot past nA", [](auto& h) { h.Analog[2].Width = 0; }, F::None},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh valid header, so only its own patch can cause a fault.
        RgdSessionHeader header = ValidRgdSessionHeader();
        c.patch(header);
        EXPECT_EQ(c.fault, CheckRgdSessionHeader(header)) << c.what;
    }
}

// Under UTC0, 2011-03-14 10:20:30 is 1,300,098,030 s after the epoch, and 2000-01-01 00:00:00 is
// 946,684,800 s.
TEST_F(RgdSessionValidityTest, StartTimeIsTheLocalCalendarTime) {
    RgdSessionHeader header = ValidRgdSessionHeader(); // 2011-03-14 10:20:30
    EXPECT_EQ(1300098030, RgdStartSeconds(header));
    header.Year = 0;
    header.Month = 1;
    header.Day = 1;
    header.Hour = header.Minute = header.Second = 0;
    EXPECT_EQ(946684800, RgdStartSeconds(header));
    ::setenv("TZ", "MSK-3", 1);
    ::tzset();
    // In TZ notation MSK-3 is three hours ahead of UTC, so local midnight falls three hours
    // earlier in UTC.
    EXPECT_EQ(946684800 - 3 * 3600, RgdStartSeconds(header));

    // 2011-03-27 02:30 never happened in central Europe: clocks went from 02:00 to 03:00.
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    header.Year = 11;
    header.Month = 3;
    header.Day = 27;
    header.Hour = 2;
    header.Minute = 30;
    // A local time the zone skipped gives no seconds, and the validity check reports that as a bad
    // start time.
    EXPECT_EQ(std::nullopt, RgdStartSeconds(header));
    EXPECT_EQ(RgdSessionFault::BadStartTime, CheckRgdSessionHeader(header));
    header.Hour = 3;
    // With the minute still 30, hour 3 is 03:30 CEST, two hours ahead of UTC.
    EXPECT_EQ(1301189400, RgdStartSeconds(header)); // 01:30 UTC
}

} // namespace
