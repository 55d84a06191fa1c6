/*
 * Checks that a calc channel's definition survives its fixed-size record: values go in through the
 * setters, out through GetRecord, and back into another channel through SetRecord, and the free
 * functions that fill an empty or a default record write every field. The
 * TAVIK_CALC_CHANNEL_FIELDS list is expanded with a different macro at each step, always in the
 * same field order, so a counter gives every field the same distinct value each time. Records
 * start as junk bytes, so a field the code under test leaves unwritten fails the comparison. Text
 * fields are checked as code page 1251 bytes cut at 48 characters. The default-record tests write
 * a session pair to a temporary directory and compare against a record built by hand from analog
 * channel 0.
 */
#include "session/calc/CalcChannel.h"

#include "platform/core/Cp1251.h"
#include "session/samples/SessionData.h"
#include "tests/support/MappedSessionPair.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using testsupport::MappedSessionPair;
using testsupport::SessionPairRecipe;
using testsupport::TempDir;
using testsupport::WriteSessionPair;

// A value of field number i that no other field shares, so a field copied into its neighbour shows. Colours
// have the top bit set to pass through the record's signed field.
template <typename T>
T Distinct(int i);
template <>
int Distinct<int>(int i) {
    // Negative and never zero: field 0 gets -7, field 1 gets -14, so a field left at 0 or holding
    // its neighbour's value shows.
    return -7 * (i + 1);
}
template <>
COLORREF Distinct<COLORREF>(int i) {
    // Field 2 gets 0xF0000002; every such value is negative once stored in a signed 32-bit field,
    // which the cast in ExpectStored reproduces.
    return 0xF0000000u + static_cast<COLORREF>(i);
}
template <>
double Distinct<double>(int i) {
    // A quarter is exact in binary, so 1000.25 + i round-trips and EXPECT_EQ can compare doubles
    // exactly.
    return 1000.25 + i;
}
template <>
std::string Distinct<std::string>(int i) {
    // Cyrillic plus the field number keeps the text under 48 characters, so no text field is cut
    // in this test.
    return "Канал " + std::to_string(i);
}

template <typename Field, typename Value>
void ExpectStored(const Field& field, const Value& value, const char* name) {
    // The expected value is cast to the record field's own type, so a value that changes type on
    // the way in compares as the record holds it.
    EXPECT_EQ(field, static_cast<Field>(value)) << name;
}
void ExpectStored(const TextField& field, const std::string& value, const char* name) {
    // A text field is a character array; it is decoded before comparing, so bytes after its
    // terminating zero do not matter.
    EXPECT_EQ(ReadTextField(field), value) << name;
}

template <typename Field>
void ExpectSameField(const Field& actual, const Field& expected, const char* name) {
    EXPECT_EQ(actual, expected) << name;
}
void ExpectSameField(const TextField& actual, const TextField& expected, const char* name) {
    EXPECT_EQ(ReadTextField(actual), ReadTextField(expected)) << name;
}

void ExpectSameRecord(const CalcChannelRecord& actual, const CalcChannelRecord& expected) {
// Expands to one comparison per record field, named by the field, so a failure names the field
// that differs.
#define EXPECT_SAME_FIELD(ChannelType, RecordType, Name) ExpectSameField(actual.Name, expected.Name, #Name);
    TAVIK_CALC_CHANNEL_FIELDS(EXPECT_SAME_FIELD)
#undef EXPECT_SAME_FIELD
}

CalcChannelRecord Junk() {
    CalcChannelRecord record;
    // Every byte, padding included, starts as 0x5A; a writer that skips a field leaves this
    // pattern, which equals none of the expected values.
    std::memset(&record, 0x5A, sizeof record);
    return record;
}

TEST(CalcChannelRecordTest, EveryFieldTravelsFromTheSettersThroughTheRecordIntoAnotherChannel) {
    CCalcChannel source;
    int i = 0;
// The counter steps once per field in list order; it is reset to 0 before each later expansion so
// each field meets the same value again.
#define SET_DISTINCT(ChannelType, RecordType, Name) source.Set##Name(Distinct<ChannelType>(i++));
    TAVIK_CALC_CHANNEL_FIELDS(SET_DISTINCT)
#undef SET_DISTINCT

    CalcChannelRecord record = Junk();
    ASSERT_EQ(source.GetRecord(&record), TRUE);
    // Back to 0 so the record check sees field i with the value field i was set to.
    i = 0;
#define EXPECT_RECORD_FIELD(ChannelType, RecordType, Name)                                                   \
    ExpectStored(record.Name, Distinct<ChannelType>(i++), #Name);
    TAVIK_CALC_CHANNEL_FIELDS(EXPECT_RECORD_FIELD)
#undef EXPECT_RECORD_FIELD

    // The record carries no session: loading one keeps the channel's own.
    CSessionData session(0, nullptr, 0, nullptr, 0);
    CCalcChannel target;
    target.SetSession(&session);
    ASSERT_EQ(target.SetRecord(&record), TRUE);
    // The session pointer is the only state the record leaves alone.
    EXPECT_EQ(target.GetSession(), &session);
    i = 0;
#define EXPECT_GETTER(ChannelType, RecordType, Name)                                                         \
    EXPECT_EQ(target.Get##Name(), Distinct<ChannelType>(i++)) << #Name;
    TAVIK_CALC_CHANNEL_FIELDS(EXPECT_GETTER)
#undef EXPECT_GETTER
}

// Each entry point returns FALSE on a null record pointer, including the default-record function
// with a valid session.
TEST(CalcChannelRecordTest, NullRecordsAreRefused) {
    CCalcChannel channel;
    EXPECT_EQ(channel.SetRecord(nullptr), FALSE);
    EXPECT_EQ(channel.GetRecord(nullptr), FALSE);
    EXPECT_EQ(GetEmptyCalcChannelRecord(nullptr), FALSE);
    CSessionData session(0, nullptr, 0, nullptr, 0);
    EXPECT_EQ(GetDefaultCalcChannelRecord(&session, nullptr), FALSE);
    EXPECT_EQ(GetDefaultCalcChannelRecord(nullptr, nullptr), FALSE);
}

// The channel keeps any text; the record holds at most 48 characters of it, counted as characters, so a
// Cyrillic text is cut at the same place as a Latin one.
TEST(CalcChannelRecordTest, NameAndUnitAreCutToFortyEightCharactersInTheRecord) {
    // Cases: empty; exactly 48 Latin kept whole; a 49th Latin character dropped; 60 Cyrillic cut
    // to 48; 47 Latin plus two Cyrillic cut to 48 characters, though the kept text is 49 bytes in
    // UTF-8.
    const std::string latin48(48, 'n');
    std::string cyrillic48;
    for (int k = 0; k < 48; ++k)
        cyrillic48 += "Ж";
    const struct {
        std::string text;
        std::string kept;
    } cases[] = {
        {"", ""},
        {latin48, latin48},
        {latin48 + "x", latin48},
        {cyrillic48 + "ЖЖЖЖЖЖЖЖЖЖЖЖ", cyrillic48},
        {std::string(47, 'n') + "ЖЯ", std::string(47, 'n') + "Ж"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CCalcChannel channel;
        channel.SetName(c.text);
        channel.SetUnit(c.text);
        EXPECT_EQ(channel.GetName(), c.text);
        EXPECT_EQ(channel.GetUnit(), c.text);

        CalcChannelRecord record = Junk();
        ASSERT_EQ(channel.GetRecord(&record), TRUE);
        for (const TextField* field : {&record.Name, &record.Unit}) {
            // In code page 1251 one character is one byte, so the kept character count is also the
            // byte offset of the terminating zero; with 48 characters that zero is byte 48, so the
            // field holds at least 49 bytes.
            const std::size_t length = platform::Utf8Length(c.kept);
            EXPECT_EQ((*field)[length], '\0');
            EXPECT_EQ(platform::Cp1251ToUtf8(std::string_view(*field, length)), c.kept);
        }

        CCalcChannel loaded;
        ASSERT_EQ(loaded.SetRecord(&record), TRUE);
        // Loading back yields only the kept text, not the channel's original longer one.
        EXPECT_EQ(loaded.GetName(), c.kept);
        EXPECT_EQ(loaded.GetUnit(), c.kept);
    }
}

TEST(CalcChannelRecordTest, TextFieldsAreReadUpToTheirZeroAndAtMostFortyEightCharacters) {
    // Copies the same bytes into both Name and Unit; bytes beyond them keep the junk pattern,
    // which a reader must not reach past a zero.
    const auto field = [](std::string_view bytes) {
        CalcChannelRecord record = Junk();
        std::memcpy(record.Name, bytes.data(), bytes.size());
        std::memcpy(record.Unit, bytes.data(), bytes.size());
        return record;
    };
    std::string cyrillic48;
    for (int k = 0; k < 48; ++k)
        cyrillic48 += "Ж";
    const struct {
        CalcChannelRecord record;
        std::string read;
    } cases[] = {
        {field(std::string_view("abc\0zzz", 7)), "abc"},
        {field(std::string(kTextFieldSize, 'n')), std::string(48, 'n')},
        {field(std::string(kTextFieldSize, '\xC6')), cyrillic48}, // Ж in code page 1251, no zero at all
    };
    for (const auto& c : cases) {
        CCalcChannel channel;
        ASSERT_EQ(channel.SetRecord(&c.record), TRUE);
        EXPECT_EQ(channel.GetName(), c.read);
        EXPECT_EQ(channel.GetUnit(), c.read);
    }
}

TEST(CalcChannelRecordTest, EmptyRecordHasNoTypeAndNothingElse) {
    // Value-initialised, so every field but Type is zero and every text field empty.
    CalcChannelRecord expected{};
    expected.Type = 101;

    CalcChannelRecord record = Junk();
    ASSERT_EQ(GetEmptyCalcChannelRecord(&record), TRUE);
    ExpectSameRecord(record, expected);
}

// What a default definition takes from analog channel 0.
struct TemplateChannel {
    int lineWidth = 0;
    int lineType = 0;
    COLORREF color = 0;
    double ky = 0;
    double kSeek = 0;
    double nominal = 0;
    double gain = 0;
    double offset = 0;
    std::string name;
    std::string unit;
};

// The expected default: display fields from channel 0 with Visible forced to 1, periods of 20000,
// every own nominal equal to channel 0's nominal, own gains of 0.0001, coefficients of 1, base
// frequencies of 50; operands and own offsets stay at the zero of r{}.
CalcChannelRecord DefaultFrom(const TemplateChannel& channel0) {
    CalcChannelRecord r{};
    r.Source = 0;
    r.Type = 0;
    r.LineWidth = channel0.lineWidth;
    r.LineType = channel0.lineType;
    r.Color = static_cast<std::int32_t>(channel0.color);
    r.KY = channel0.ky;
    r.KSeek = channel0.kSeek;
    r.Visible = 1;
    r.Nominal = channel0.nominal;
    r.Gain = channel0.gain;
    r.Offset = channel0.offset;
    WriteTextField(r.Name, channel0.name);
    WriteTextField(r.Unit, channel0.unit);
    r.MeanPeriod = r.RmsPeriod = r.FncPeriod = 20000;
    r.ArithmeticNominal = r.Add2Nominal = r.Add3Nominal = r.Mul2Nominal = r.Mul3Nominal = r.GMeanNominal =
        r.IntegralNominal = r.APowerNominal = r.RPowerNominal = channel0.nominal;
    r.ArithmeticGain = r.Add2Gain = r.Add3Gain = r.Mul2Gain = r.Mul3Gain = r.GMeanGain = r.IntegralGain =
        r.APowerGain = r.RPowerGain = 0.0001;
    r.ArithmeticK = r.Add2K1 = r.Add2K2 = r.Add3K1 = r.Add3K2 = r.Add3K3 = r.Mul2K = r.Mul3K = r.GMeanK = 1;
    r.APowerBaseFrequency = r.RPowerBaseFrequency = 50.0;
    return r;
}

TEST(CalcChannelRecordTest, DefaultRecordCopiesAnalogChannelZero) {
    // Channel 0 differs from channel 1 (the writer's defaults) in every field it hands over, and is hidden,
    // which the default must not copy.
    const TemplateChannel channel0{3,    2,  RGB(0x12, 0x34, 0x56), 1.5, 0.25, 220,
                                   0.01, -5, "Напряжение фазы A",   "кВ"};
    SessionPairRecipe recipe;
    recipe.analogCount = 2;
    // Starts from the writer's defaults and changes only slot 0, so any field taken from slot 1
    // instead would show.
    recipe.settings = [&](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
        testsupport::DefaultSettings(analog, digital);
        analog.LineWidth[0] = channel0.lineWidth;
        analog.LineType[0] = channel0.lineType;
        analog.Color[0] = static_cast<std::int32_t>(channel0.color);
        analog.KY[0] = channel0.ky;
        analog.KSeek[0] = channel0.kSeek;
        analog.Visible[0] = 0;
        analog.Nominal[0] = channel0.nominal;
        analog.Gain[0] = channel0.gain;
        analog.Offset[0] = channel0.offset;
        WriteTextField(analog.Name[0], channel0.name);
        WriteTextField(analog.Unit[0], channel0.unit);
    };
    TempDir dir;
    const std::string path = dir.File("session.gv");
    WriteSessionPair(path, recipe);
    MappedSessionPair pair(path);
    ASSERT_TRUE(pair.Session().IsOpen());

    CalcChannelRecord record = Junk();
    ASSERT_EQ(GetDefaultCalcChannelRecord(&pair.Session(), &record), TRUE);
    ExpectSameRecord(record, DefaultFrom(channel0));
}

// With no session the channel-0 fields are zero and the texts empty, while the fixed defaults
// (periods, gains, coefficients, frequencies, Visible) are still written.
TEST(CalcChannelRecordTest, DefaultRecordWithoutSessionHasZerosForChannelZero) {
    CalcChannelRecord record = Junk();
    ASSERT_EQ(GetDefaultCalcChannelRecord(nullptr, &record), TRUE);
    ExpectSameRecord(record, DefaultFrom({}));
}

} // namespace
