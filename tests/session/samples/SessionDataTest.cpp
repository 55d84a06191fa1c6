/*
 * Tests CSessionData, which joins a mapped .gv file and its .ext companion into one session with
 * channel properties, channel tables, an active channel, sample values and a visible range. Each
 * test builds a SessionPairRecipe, writes the file pair into a temporary directory with
 * WriteSessionPair and maps it through the fixture's Open. The fixture keeps every mapped pair
 * alive until the test ends. ExpectEmpty states what an unusable session does: every getter
 * answers zero, "" or FALSE and no setter or navigation call changes that. PropertyCase and
 * MakeProperty wrap each per-channel setter and getter so that one loop checks every property the
 * same way. Analog channels are numbered from 0 and digital ones from 32.
 */
#include "session/samples/SessionData.h"

#include "platform/core/FileMapping.h"
#include "session/file/SessionHeader.h"
#include "session/samples/AnalogChannelData.h"
#include "tests/support/MappedSessionPair.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::DefaultBit;
using testsupport::DefaultCode;
using testsupport::MappedSessionPair;
using testsupport::SessionPairRecipe;
using testsupport::TempDir;
using testsupport::WriteSessionPair;

// Used as positions and range ends that must be refused or clamped, and NaN also presets min and
// max outputs, so an output the call left unwritten cannot compare equal to any expected value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Three analog and five digital channels: numbers 0..2 and 32..36. The default tables fill all 32 + 64
// slots, so a write into a slot that names no channel shows in the stored tables.
SessionPairRecipe ThreeAnalogFiveDigital() {
    // Only the counts change, so every other field keeps the recipe defaults that the summary test
    // checks, such as 1000 samples and a period of 1000.
    SessionPairRecipe fixture;
    fixture.analogCount = 3;
    fixture.digitalCount = 5;
    return fixture;
}

// Numbers that name no channel of a ThreeAnalogFiveDigital session, including slots the blocks do hold.
constexpr int kNoChannel[] = {-1, 3, 31, 37, 63, 95, 96, 1000};

// Open returns references into the pairs held here, so a session stays valid until the fixture is
// destroyed at the end of the test.
class SessionDataTest : public ::testing::Test {
protected:
    // Writes the pair under a fresh name and maps it; it lives as long as the test.
    CSessionData& Open(const SessionPairRecipe& fixture) {
        // Numbering the file by the count of pairs already open (session0.gv, session1.gv, ...)
        // lets a loop call Open repeatedly without rewriting a file that is still mapped.
        const std::string path = m_dir.File("session" + std::to_string(m_pairs.size()) + ".gv");
        WriteSessionPair(path, fixture);
        // unique_ptr keeps each pair at a fixed address while the vector grows, so references
        // returned by earlier calls to Open stay valid.
        m_pairs.push_back(std::make_unique<MappedSessionPair>(path));
        return m_pairs.back()->Session();
    }
    // Gives the mappings of the most recent Open, so a test can build its own header and analog
    // block over the same bytes and compute expected results independently.
    const MappedSessionPair& LastPair() const { return *m_pairs.back(); }

    TempDir m_dir;
    std::vector<std::unique_ptr<MappedSessionPair>> m_pairs;
};

// A failed read is recorded as a test failure, but the table is still returned so the test can go
// on comparing.
std::unique_ptr<ChannelSettingsBlocks> TablesOf(const CSessionData& s) {
    auto tables = std::make_unique<ChannelSettingsBlocks>();
    EXPECT_EQ(s.GetChannelSettings(tables.get()), TRUE);
    return tables;
}

// Compares every byte of both tables, covering all slots whether or not they name a channel, so a
// stray write anywhere shows up.
bool SameTables(const ChannelSettingsBlocks& a, const ChannelSettingsBlocks& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Writes channel counts into the session record of an encoded .gv header.
std::function<void(std::vector<std::uint8_t>&)> PatchCounts(int version, std::int32_t analog,
                                                            std::int32_t digital) {
    // Only kGv3x uses the SessionRecord layout, and every other version, kGv2x included, is
    // patched at the SessionRecordV1 offset. The digital count goes in the four bytes right after
    // the analog count.
    const std::size_t analogAt =
        kSessionRecordOffset + (version == kGv3x ? offsetof(SessionRecord, AnalogChannelCount)
                                                 : offsetof(SessionRecordV1, AnalogChannelCount));
    // The offset and counts are captured by value, so the lambda can still run later, when
    // WriteSessionPair encodes the header.
    return [=](std::vector<std::uint8_t>& header) {
        StoreInt32(header.data() + analogAt, analog);
        StoreInt32(header.data() + analogAt + 4, digital);
    };
}

// One channel property: its setter and getter by number and for the active channel, and a value that differs
// from every default of the fixture tables.
struct PropertyCase {
    std::string name;
    // A true value means the property exists only for analog channels, so setting it on a digital
    // number must store nothing and read back empty.
    bool analogOnly = false;
    std::function<void(CSessionData&, int)> set;
    // True when the getter by number returns exactly the case's value.
    std::function<bool(const CSessionData&, int)> holds;
    // True when the getter returns a value-initialised Value, meaning 0 or "". This is what is
    // read for a number whose write must have been dropped.
    std::function<bool(const CSessionData&, int)> isEmpty;
    std::function<void(CSessionData&)> setActive;
    std::function<bool(const CSessionData&)> activeHolds;
};

// Arg is the setter's parameter type and may differ from Value, the getter's return type. The
// captured value converts to Arg on each call.
template <typename Value, typename Arg>
PropertyCase MakeProperty(std::string name, bool analogOnly, Value value, void (CSessionData::*set)(int, Arg),
                          Value (CSessionData::*get)(int) const, void (CSessionData::*setActive)(Arg),
                          Value (CSessionData::*getActive)() const) {
    // Every lambda copies the value and the member pointers, so the returned case stays usable
    // after MakeProperty returns. The fields are filled in declaration order.
    return {std::move(name),
            analogOnly,
            [=](CSessionData& s, int number) { (s.*set)(number, value); },
            [=](const CSessionData& s, int number) { return (s.*get)(number) == value; },
            [=](const CSessionData& s, int number) { return (s.*get)(number) == Value{}; },
            [=](CSessionData& s) { (s.*setActive)(value); },
            [=](const CSessionData& s) { return (s.*getActive)() == value; }};
}

// Values outside any sensible range: setters store them unchecked.
std::vector<PropertyCase> PropertyCases() {
    using S = CSessionData;
    // The last three cases are analog-only, so the tests expect their setters to change nothing on
    // digital numbers 32 to 36.
    return {
        MakeProperty("LineWidth", false, -4, &S::SetChannelLineWidth, &S::GetChannelLineWidth,
                     &S::SetActiveChannelLineWidth, &S::GetActiveChannelLineWidth),
        MakeProperty("LineType", false, 17, &S::SetChannelLineType, &S::GetChannelLineType,
                     &S::SetActiveChannelLineType, &S::GetActiveChannelLineType),
        MakeProperty("Color", false, RGB(1, 2, 3), &S::SetChannelColor, &S::GetChannelColor,
                     &S::SetActiveChannelColor, &S::GetActiveChannelColor),
        MakeProperty("KY", false, -2.5, &S::SetChannelKY, &S::GetChannelKY, &S::SetActiveChannelKY,
                     &S::GetActiveChannelKY),
        MakeProperty("KSeek", false, 1e6, &S::SetChannelKSeek, &S::GetChannelKSeek, &S::SetActiveChannelKSeek,
                     &S::GetActiveChannelKSeek),
        MakeProperty("Visible", false, 42, &S::SetChannelVisible, &S::GetChannelVisible,
                     &S::SetActiveChannelVisible, &S::GetActiveChannelVisible),
        MakeProperty("Gain", false, -0.25, &S::SetChannelGain, &S::GetChannelGain, &S::SetActiveChannelGain,
                     &S::GetActiveChannelGain),
        MakeProperty("Name", false, std::string("Pressure"), &S::SetChannelName, &S::GetChannelName,
                     &S::SetActiveChannelName, &S::GetActiveChannelName),
        MakeProperty("Nominal", true, 250.0, &S::SetChannelNominal, &S::GetChannelNominal,
                     &S::SetActiveChannelNominal, &S::GetActiveChannelNominal),
        MakeProperty("Offset", true, -7.5, &S::SetChannelOffset, &S::GetChannelOffset,
                     &S::SetActiveChannelOffset, &S::GetActiveChannelOffset),
        MakeProperty("Unit", true, std::string("kPa"), &S::SetChannelUnit, &S::GetChannelUnit,
                     &S::SetActiveChannelUnit, &S::GetActiveChannelUnit),
    };
}

// Every getter answers 0, "" or FALSE, and no operation brings anything back.
void ExpectEmpty(CSessionData& s) {
    EXPECT_EQ(s.GetVersion(), 0);
    EXPECT_EQ(s.GetSessionId(), 0);
    EXPECT_EQ(s.GetDeviceId(), 0);
    EXPECT_EQ(s.GetSampleRecordSize(), 0);
    EXPECT_EQ(s.GetExtRecordSize(), 0);
    EXPECT_EQ(s.GetSampleCount(), 0);
    EXPECT_EQ(s.GetAnalogChannelCount(), 0);
    EXPECT_EQ(s.GetDigitalChannelCount(), 0);
    EXPECT_EQ(s.GetStartTime(), 0);
    EXPECT_EQ(s.GetEndTime(), 0);
    EXPECT_EQ(s.GetSamplePeriod(), 0);

    // The records start zeroed, and only the FALSE results are checked, not their contents.
    SessionRecord record{};
    SessionRecordV2 recordV2{};
    SessionRecordV1 recordV1{};
    EXPECT_EQ(s.GetSessionRecord(&record), FALSE);
    EXPECT_EQ(s.GetSessionRecordV2(&recordV2), FALSE);
    EXPECT_EQ(s.GetSessionRecordV1(&recordV1), FALSE);

    // Each table form, for analog, digital and both together, is tried in both directions with a
    // valid buffer. Every call must still refuse because the session itself is unusable.
    auto tables = std::make_unique<ChannelSettingsBlocks>();
    auto tablesV1 = std::make_unique<ChannelSettingsBlocksV1>();
    EXPECT_EQ(s.SetAnalogSettingsV1(&tablesV1->Analog), FALSE);
    EXPECT_EQ(s.GetAnalogSettingsV1(&tablesV1->Analog), FALSE);
    EXPECT_EQ(s.SetAnalogSettingsV2(&tables->Analog), FALSE);
    EXPECT_EQ(s.GetAnalogSettingsV2(&tables->Analog), FALSE);
    EXPECT_EQ(s.SetAnalogSettings(&tables->Analog), FALSE);
    EXPECT_EQ(s.GetAnalogSettings(&tables->Analog), FALSE);
    EXPECT_EQ(s.SetDigitalSettingsV1(&tablesV1->Digital), FALSE);
    EXPECT_EQ(s.GetDigitalSettingsV1(&tablesV1->Digital), FALSE);
    EXPECT_EQ(s.SetDigitalSettingsV2(&tables->Digital), FALSE);
    EXPECT_EQ(s.GetDigitalSettingsV2(&tables->Digital), FALSE);
    EXPECT_EQ(s.SetDigitalSettings(&tables->Digital), FALSE);
    EXPECT_EQ(s.GetDigitalSettings(&tables->Digital), FALSE);
    EXPECT_EQ(s.SetChannelSettingsV1(tablesV1.get()), FALSE);
    EXPECT_EQ(s.GetChannelSettingsV1(tablesV1.get()), FALSE);
    EXPECT_EQ(s.SetChannelSettingsV2(tables.get()), FALSE);
    EXPECT_EQ(s.GetChannelSettingsV2(tables.get()), FALSE);
    EXPECT_EQ(s.SetChannelSettings(tables.get()), FALSE);
    EXPECT_EQ(s.GetChannelSettings(tables.get()), FALSE);

    // On a usable session these calls would select channel 32, then A0 and D0 by their default
    // names. Here the active channel must stay 0.
    s.SetActiveChannel(32);
    s.SetActiveChannelByName("A0");
    s.SetActiveChannelByName("D0");
    EXPECT_EQ(s.GetActiveChannel(), 0);
    for (const PropertyCase& property : PropertyCases()) {
        SCOPED_TRACE(property.name);
        // Channels 0, 1, 32 and 33 exist in the default recipe, so reading back empty means the
        // write was dropped, not that the number was out of range.
        for (const int number : {0, 1, 32, 33}) {
            property.set(s, number);
            EXPECT_TRUE(property.isEmpty(s, number)) << "channel " << number;
        }
        property.setActive(s);
        EXPECT_FALSE(property.activeHolds(s));
    }

    // 0 is an analog number and 32 a digital one, so both kinds of lookup are covered.
    for (const int number : {0, 32}) {
        EXPECT_EQ(s.GetChannelCode(number, 0), 0);
        EXPECT_EQ(s.GetChannelValue(number, 0), 0);
        EXPECT_EQ(s.GetChannelPercent(number, 0), 0);
        double min = -1;
        double max = -1;
        EXPECT_EQ(s.GetChannelMinMax(number, &min, &max), FALSE);
    }
    double min = -1;
    double max = -1;
    EXPECT_EQ(s.GetActiveChannelMinMax(&min, &max), FALSE);

    // Each call would move or zoom the view of an open session. Running them all in sequence must
    // still leave every view figure at 0.
    s.SetViewRange(10, 50);
    s.GoEnd();
    s.ZoomOut();
    s.PageRight();
    s.PageLeft();
    s.GoHome();
    s.ScrollByWheel(120);
    s.ZoomByWheel(1200);
    s.ZoomToPixels(0, 100, 10, 60);
    s.PanByPixels(0, 100, 60, 10);
    EXPECT_EQ(s.GetViewStart(), 0);
    EXPECT_EQ(s.GetViewEnd(), 0);
    EXPECT_EQ(s.GetViewWidth(), 0);
    EXPECT_EQ(s.GetViewStartTime(), 0);
    EXPECT_EQ(s.GetViewEndTime(), 0);

    // Wheel and drag calls on channels must leave KSeek and KY at 0 as well.
    s.ShiftChannelsByWheel(1200);
    s.ScaleChannelsByWheel(1200);
    s.DragAllChannelsKSeek(0, 100, 0, 50);
    s.DragChannelKSeek(0, 0, 100, 0, 50);
    s.DragActiveChannelKSeek(0, 100, 0, 50);
    EXPECT_EQ(s.GetChannelKSeek(0), 0);
    EXPECT_EQ(s.GetChannelKY(32), 0);
}

// --- Construction and summary ---

class SessionSummaryTest : public SessionDataTest, public ::testing::WithParamInterface<int> {};

// The stored count and end time lie and the file ends in part of a record: N and the end time come from
// the file's size alone.
TEST_P(SessionSummaryTest, OpenDerivesCountAndEndFromTheFileAndShowsEverything) {
    // With the default 9-byte record, 1000 whole records plus 8 trailing bytes give N = 1000,
    // whatever the stored count of 12345. The end time is then start + N × period = 1.6e15 + 1000
    // × 1000, not the stored 42.
    const int version = GetParam();
    SessionPairRecipe fixture;
    fixture.version = version;
    fixture.storedSampleCount = 12345;
    fixture.storedEndTime = 42;
    fixture.trailingBytes = 8; // a record is 9 bytes
    // The v1 record's reserved field is filled with a nonzero pattern, so the later check shows
    // that GetSessionRecordV1 writes 0 there rather than copying the header bytes.
    if (version == kGv1x)
        fixture.patchGvHeader = [](std::vector<std::uint8_t>& header) {
            StoreInt32(header.data() + kSessionRecordOffset + offsetof(SessionRecordV1, Reserved),
                       0x5A5A5A5A);
        };
    // Session id 7, device id 11, extension record size 22, 2 analog and 3 digital channels, start
    // 1.6e15 and period 1000 are the recipe defaults.
    CSessionData& s = Open(fixture);

    const double end = 1.6e15 + 1000 * 1000.0;
    EXPECT_EQ(s.GetVersion(), version);
    EXPECT_EQ(s.GetSessionId(), 7);
    EXPECT_EQ(s.GetDeviceId(), 11);
    EXPECT_EQ(s.GetSampleRecordSize(), 9);
    EXPECT_EQ(s.GetExtRecordSize(), 22);
    EXPECT_EQ(s.GetSampleCount(), 1000);
    EXPECT_EQ(s.GetAnalogChannelCount(), 2);
    EXPECT_EQ(s.GetDigitalChannelCount(), 3);
    EXPECT_EQ(s.GetStartTime(), 1.6e15);
    EXPECT_EQ(s.GetEndTime(), end);
    EXPECT_EQ(s.GetSamplePeriod(), 1000);
    EXPECT_EQ(s.GetViewStart(), 0);
    // The initial view spans the whole session, positions 0 to N − 1 = 999.
    EXPECT_EQ(s.GetViewEnd(), 999);
    EXPECT_EQ(s.GetActiveChannel(), 0);

    // Both blocks carry the header's tables and read the samples.
    EXPECT_EQ(s.GetChannelName(1), "A1");
    EXPECT_EQ(s.GetChannelUnit(0), "V");
    EXPECT_EQ(s.GetChannelName(34), "D2");
    // Sample 999 is the last whole record, so reading it shows the trailing partial record is not
    // taken for a sample.
    EXPECT_EQ(s.GetChannelCode(1, 999), DefaultCode(1, 999));
    // Number 34 is digital slot 2, so each code must equal that slot's stored bit as 0 or 1.
    for (const std::int64_t k : {0, 5, 6, 999})
        EXPECT_EQ(s.GetChannelCode(34, static_cast<double>(k)), DefaultBit(2, k) ? 1 : 0) << k;

    SessionRecord record;
    // Filling the record with 0xCD first means every checked field must have been written by the
    // getter.
    std::memset(&record, 0xCD, sizeof record);
    ASSERT_EQ(s.GetSessionRecord(&record), TRUE);
    EXPECT_EQ(record.SessionId, 7);
    EXPECT_EQ(record.DeviceId, 11);
    EXPECT_EQ(record.SampleCount, 1000);
    EXPECT_EQ(record.AnalogChannelCount, 2);
    EXPECT_EQ(record.DigitalChannelCount, 3);
    EXPECT_EQ(record.StartTime, 1.6e15);
    EXPECT_EQ(record.EndTime, end);
    EXPECT_EQ(record.SamplePeriod, 1000);

    SessionRecordV2 recordV2;
    std::memset(&recordV2, 0xCD, sizeof recordV2);
    ASSERT_EQ(s.GetSessionRecordV2(&recordV2), TRUE);
    EXPECT_EQ(recordV2.SessionId, 7);
    EXPECT_EQ(recordV2.SampleCount, 1000);
    EXPECT_EQ(recordV2.DigitalChannelCount, 3);
    // The packed form's doubles are not aligned: compare copies.
    EXPECT_EQ(double{recordV2.EndTime}, end);
    EXPECT_EQ(double{recordV2.SamplePeriod}, 1000);

    SessionRecordV1 recordV1;
    std::memset(&recordV1, 0xCD, sizeof recordV1);
    ASSERT_EQ(s.GetSessionRecordV1(&recordV1), TRUE);
    EXPECT_EQ(recordV1.DeviceId, 11);
    EXPECT_EQ(recordV1.SampleCount, 1000);
    EXPECT_EQ(recordV1.AnalogChannelCount, 2);
    // The pattern patched into the header must not come back through the reserved field.
    EXPECT_EQ(recordV1.Reserved, 0);
    EXPECT_EQ(recordV1.StartTime, 1.6e15);
    EXPECT_EQ(recordV1.EndTime, end);

    // Every record form refuses a null output.
    EXPECT_EQ(s.GetSessionRecord(nullptr), FALSE);
    EXPECT_EQ(s.GetSessionRecordV2(nullptr), FALSE);
    EXPECT_EQ(s.GetSessionRecordV1(nullptr), FALSE);
}

// Channel counts the slots cannot hold make the session unusable, whatever the version; nothing may be read
// with them.
TEST_P(SessionSummaryTest, CountsBeyondTheSlotsLeaveAnEmptyObject) {
    struct Counts {
        std::int32_t analog;
        std::int32_t digital;
    };
    // Cases: 33 analog slots are one too many, 65 digital slots are one too many, each count is
    // negative in turn, and the last uses the largest int32.
    for (const Counts counts : {Counts{33, 3}, Counts{2, 65}, Counts{-1, 3}, Counts{2, -1},
                                Counts{std::numeric_limits<std::int32_t>::max(), 3}}) {
        SCOPED_TRACE(testing::Message() << "nA " << counts.analog << ", nD " << counts.digital);
        SessionPairRecipe fixture;
        fixture.version = GetParam();
        fixture.patchGvHeader = PatchCounts(GetParam(), counts.analog, counts.digital);
        // Each iteration writes its own file through Open, so the cases do not affect one another.
        ExpectEmpty(Open(fixture));
    }
}

// Each SessionSummaryTest runs once for each of the three file versions.
INSTANTIATE_TEST_SUITE_P(Versions, SessionSummaryTest, ::testing::Values(kGv1x, kGv2x, kGv3x));

TEST_F(SessionDataTest, AnotherVersionOrAMissingMappingLeavesAnEmptyObject) {
    // The pair is mapped by hand instead of through Open, so the constructor can be given bad
    // arguments directly.
    const std::string path = m_dir.File("pair.gv");
    WriteSessionPair(path, SessionPairRecipe{});
    const platform::FileMapping gv = platform::FileMapping::Open(path);
    const platform::FileMapping ext = platform::FileMapping::Open(ExtPathOf(path));
    // The sizes are taken once from the real mappings. The cases with a missing mapping still pass
    // these sizes, so only the null pointer differs.
    ASSERT_TRUE(gv && ext);
    const std::uint64_t gvSize = gv.FileSize();
    const std::uint64_t extSize = ext.FileSize();

    struct Case {
        const char* label;
        int version;
        const platform::FileMapping* gv;
        const platform::FileMapping* ext;
    };
    for (const Case& c :
         {Case{"version 0", 0, &gv, &ext}, Case{"version 4", 4, &gv, &ext}, Case{"version -1", -1, &gv, &ext},
          Case{"no .gv mapping", kGv3x, nullptr, &ext}, Case{"no .ext mapping", kGv3x, &gv, nullptr},
          Case{"no mapping", kGv3x, nullptr, nullptr}}) {
        SCOPED_TRACE(c.label);
        // The arguments are the version, then the .gv mapping and its size, then the .ext mapping
        // and its size.
        CSessionData s(c.version, c.gv, gvSize, c.ext, extSize);
        ExpectEmpty(s);
    }
    // The same mappings make a usable session, so the cases above fail for their own reason only.
    CSessionData s(kGv3x, &gv, gvSize, &ext, extSize);
    // The recipe default of 1000 samples shows the mappings were read.
    EXPECT_EQ(s.GetSampleCount(), 1000);
}

TEST_F(SessionDataTest, CloseEmptiesAnOpenSession) {
    // Setting an active channel and a narrower view first makes it visible that Close resets them.
    CSessionData& s = Open(ThreeAnalogFiveDigital());
    ASSERT_EQ(s.GetSampleCount(), 1000);
    s.SetActiveChannel(33);
    s.SetViewRange(100, 200);
    s.Close();
    ExpectEmpty(s);
    // A second Close on an already empty object must leave it empty as well.
    s.Close();
    ExpectEmpty(s);
}

// The counts at the limits of the slots, and no channel of one kind, are usable.
TEST_F(SessionDataTest, CountsAtTheSlotLimitsOpen) {
    struct Counts {
        int analog;
        int digital;
    };
    // The first case fills all 32 analog and 64 digital slots. The other two leave one kind with
    // no channel at all.
    for (const Counts counts : {Counts{32, 64}, Counts{0, 1}, Counts{1, 0}}) {
        SCOPED_TRACE(testing::Message() << "nA " << counts.analog << ", nD " << counts.digital);
        SessionPairRecipe fixture;
        fixture.analogCount = counts.analog;
        fixture.digitalCount = counts.digital;
        fixture.sampleCount = 300;
        CSessionData& s = Open(fixture);
        ASSERT_EQ(s.GetSampleCount(), 300);
        EXPECT_EQ(s.GetAnalogChannelCount(), counts.analog);
        EXPECT_EQ(s.GetDigitalChannelCount(), counts.digital);
        // This is −1 when a kind has no channel, and the checks below are then skipped.
        const int lastAnalog = counts.analog - 1;
        const int lastDigital = counts.digital - 1;
        for (const std::int64_t k : {0, 100, 299}) {
            if (lastAnalog >= 0) {
                EXPECT_EQ(s.GetChannelCode(lastAnalog, static_cast<double>(k)), DefaultCode(lastAnalog, k));
            }
            if (lastDigital >= 0) {
                EXPECT_EQ(s.GetChannelCode(kFirstDigitalChannel + lastDigital, static_cast<double>(k)),
                          DefaultBit(lastDigital, k) ? 1 : 0);
            }
        }
        // The slot after the last analog channel names no channel. With 32 analog channels that
        // number would be 32, the first digital channel, so the check is skipped.
        if (counts.analog < kAnalogSlots) {
            EXPECT_EQ(s.GetChannelName(counts.analog), "");
        }
        // With 64 digital channels the number is 96, which lies past the digital slots and must
        // also read "".
        EXPECT_EQ(s.GetChannelName(kFirstDigitalChannel + counts.digital), "");
    }
}

// --- Channel numbers and properties ---

TEST_F(SessionDataTest, DigitalChannelsStartAtNumber32WhateverTheAnalogCount) {
    // The default names are A<k> for analog slot k and D<k> for digital slot k. Every number from
    // −2 to 100 outside 0..2 and 32..36 must read "".
    CSessionData& s = Open(ThreeAnalogFiveDigital());
    for (int number = -2; number <= 100; ++number) {
        std::string expected;
        if (number >= 0 && number < 3)
            expected = "A" + std::to_string(number);
        else if (number >= 32 && number < 37)
            expected = "D" + std::to_string(number - 32);
        EXPECT_EQ(s.GetChannelName(number), expected) << "channel " << number;
    }
    // The extremes of int name no channel either; working out their slot must not overflow.
    const auto before = TablesOf(s);
    // Setting KY and the active channel here must change neither the tables nor the active
    // channel, as the checks after the loop show.
    for (const int number : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        s.SetChannelKY(number, 5);
        s.SetActiveChannel(number);
        EXPECT_EQ(s.GetChannelKY(number), 0) << "channel " << number;
        EXPECT_EQ(s.GetChannelName(number), "") << "channel " << number;
        EXPECT_EQ(s.GetChannelCode(number, 1), 0) << "channel " << number;
    }
    EXPECT_EQ(s.GetActiveChannel(), 0);
    EXPECT_TRUE(SameTables(*before, *TablesOf(s)));

    // Sample 1 has digital channel 0 set; number 3 (nA + 0) must not read it.
    ASSERT_TRUE(DefaultBit(0, 1));
    // Number 32 reads the set bit, while number 3 must read nothing: digital channels are not
    // numbered right after the analog ones.
    EXPECT_EQ(s.GetChannelCode(32, 1), 1);
    EXPECT_EQ(s.GetChannelCode(3, 1), 0);
    EXPECT_EQ(s.GetChannelValue(3, 1), 0);
}

TEST_F(SessionDataTest, PropertiesAreStoredPerChannelNumber) {
    for (const PropertyCase& property : PropertyCases()) {
        SCOPED_TRACE(property.name);
        // A fresh session for each property keeps one property's writes out of the next property's
        // table comparison.
        CSessionData& s = Open(ThreeAnalogFiveDigital());

        // Numbers that name no channel (and digital ones for an analog-only property) write nothing.
        const auto before = TablesOf(s);
        // The list includes slots the tables hold, such as 31 and 63, so a write into one of them
        // would change the stored tables.
        for (const int number : kNoChannel) {
            property.set(s, number);
            EXPECT_TRUE(property.isEmpty(s, number)) << "channel " << number;
        }
        if (property.analogOnly) {
            for (int number = 32; number < 37; ++number) {
                property.set(s, number);
                EXPECT_TRUE(property.isEmpty(s, number)) << "channel " << number;
            }
        }
        EXPECT_TRUE(SameTables(*before, *TablesOf(s)));

        // Channel 2 must hold the value while its neighbour 1 and the digital channel 34 must not.
        property.set(s, 2);
        EXPECT_TRUE(property.holds(s, 2));
        EXPECT_FALSE(property.holds(s, 1));
        EXPECT_FALSE(property.holds(s, 34));
        if (!property.analogOnly) {
            property.set(s, 34);
            EXPECT_TRUE(property.holds(s, 34));
            EXPECT_FALSE(property.holds(s, 33));
            EXPECT_FALSE(property.holds(s, 0));
        }

        // Channel 1 is analog, so even an analog-only property takes the value through the active
        // setter.
        s.SetActiveChannel(1);
        property.setActive(s);
        EXPECT_TRUE(property.holds(s, 1));
        EXPECT_TRUE(property.activeHolds(s));
        // Channel 33 is digital, so an analog-only property must leave both the channel and the
        // active getter without the value.
        s.SetActiveChannel(33);
        property.setActive(s);
        EXPECT_EQ(property.holds(s, 33), !property.analogOnly);
        EXPECT_EQ(property.activeHolds(s), !property.analogOnly);
        if (property.analogOnly) {
            EXPECT_TRUE(property.isEmpty(s, 33));
        }
    }
}

// --- Channel tables ---

TEST_F(SessionDataTest, ChannelTablesLoadAndStoreInEveryForm) {
    CSessionData& s = Open(ThreeAnalogFiveDigital());

    // Each table form: what is loaded shows through the channel numbers and is stored back.
    const auto roundTrip = [&s]<typename Table>(BOOL (CSessionData::*set)(const Table*),
                                                BOOL (CSessionData::*get)(Table*) const, int slot, int number,
                                                double ky) {
        // Each form is read, changed in one KY entry and written back. The change must show
        // through GetChannelKY on the matching number, with digital number = 32 + slot, for
        // example slot 4 as number 36.
        auto table = std::make_unique<Table>();
        ASSERT_EQ((s.*get)(table.get()), TRUE);
        EXPECT_EQ(ReadTextField(table->Name[slot]), s.GetChannelName(number));
        table->KY[slot] = ky;
        EXPECT_EQ((s.*set)(table.get()), TRUE);
        EXPECT_EQ(s.GetChannelKY(number), ky);
        auto stored = std::make_unique<Table>();
        ASSERT_EQ((s.*get)(stored.get()), TRUE);
        EXPECT_EQ(stored->KY[slot], ky);
        EXPECT_EQ((s.*set)(nullptr), FALSE);
        EXPECT_EQ((s.*get)(nullptr), FALSE);
    };
    using S = CSessionData;
    // Each call uses a different KY, so one form's write cannot satisfy a later form's check.
    roundTrip(&S::SetAnalogSettingsV1, &S::GetAnalogSettingsV1, 0, 0, 2);
    roundTrip(&S::SetAnalogSettingsV2, &S::GetAnalogSettingsV2, 1, 1, 3);
    roundTrip(&S::SetAnalogSettings, &S::GetAnalogSettings, 2, 2, 4);
    roundTrip(&S::SetDigitalSettingsV1, &S::GetDigitalSettingsV1, 0, 32, 5);
    roundTrip(&S::SetDigitalSettingsV2, &S::GetDigitalSettingsV2, 1, 33, 6);
    roundTrip(&S::SetDigitalSettings, &S::GetDigitalSettings, 4, 36, 7);

    // Both tables as one image, the analog one first.
    const auto bothRoundTrip = [&s]<typename Tables>(BOOL (CSessionData::*set)(const Tables*),
                                                     BOOL (CSessionData::*get)(Tables*) const,
                                                     double analogKY, double digitalKY) {
        // Slot 1 of each kind is checked, which maps to numbers 1 and 33.
        auto tables = std::make_unique<Tables>();
        ASSERT_EQ((s.*get)(tables.get()), TRUE);
        EXPECT_EQ(ReadTextField(tables->Analog.Name[1]), "A1");
        EXPECT_EQ(ReadTextField(tables->Digital.Name[1]), "D1");
        tables->Analog.KY[1] = analogKY;
        tables->Digital.KY[1] = digitalKY;
        EXPECT_EQ((s.*set)(tables.get()), TRUE);
        EXPECT_EQ(s.GetChannelKY(1), analogKY);
        EXPECT_EQ(s.GetChannelKY(33), digitalKY);
        auto stored = std::make_unique<Tables>();
        ASSERT_EQ((s.*get)(stored.get()), TRUE);
        EXPECT_EQ(stored->Analog.KY[1], analogKY);
        EXPECT_EQ(stored->Digital.KY[1], digitalKY);
        EXPECT_EQ((s.*set)(nullptr), FALSE);
        EXPECT_EQ((s.*get)(nullptr), FALSE);
    };
    // KY values 8 to 13 differ from those of the single-table calls and from each other.
    bothRoundTrip(&S::SetChannelSettingsV1, &S::GetChannelSettingsV1, 8, 9);
    bothRoundTrip(&S::SetChannelSettingsV2, &S::GetChannelSettingsV2, 10, 11);
    bothRoundTrip(&S::SetChannelSettings, &S::GetChannelSettings, 12, 13);
}

// --- Active channel ---

TEST_F(SessionDataTest, ActiveChannelChangesOnlyToAChannel) {
    CSessionData& s = Open(ThreeAnalogFiveDigital());
    s.SetActiveChannel(2);
    // Each number that names no channel must leave channel 2 active.
    for (const int number : kNoChannel) {
        s.SetActiveChannel(number);
        EXPECT_EQ(s.GetActiveChannel(), 2) << "channel " << number;
    }
    s.SetActiveChannel(36);
    EXPECT_EQ(s.GetActiveChannel(), 36);
    s.SetActiveChannel(32);
    EXPECT_EQ(s.GetActiveChannel(), 32);
    s.SetActiveChannel(0);
    EXPECT_EQ(s.GetActiveChannel(), 0);
}

TEST_F(SessionDataTest, ActiveChannelByNamePrefersTheFirstAnalogChannel) {
    CSessionData& s = Open(ThreeAnalogFiveDigital());
    // Names are set so that matches fall on analog and digital pairs, on two analog channels, on
    // two digital channels and on a single channel.
    s.SetChannelName(1, "Shared");
    s.SetChannelName(34, "Shared");
    s.SetChannelName(0, "Twin");
    s.SetChannelName(2, "Twin");
    s.SetChannelName(33, "Gate");
    s.SetChannelName(36, "Gate");
    s.SetChannelName(35, "Door");

    // Cases: "Shared" sits on 1 and 34 and picks the analog 1. "Twin" picks the lower number 0,
    // and "Gate" picks 33. The comparison is exact, so a different case, a trailing space, an
    // unknown name or "" selects nothing.
    struct Case {
        const char* name;
        int expected;
    };
    // Each request starts from channel 36, which no name below selects.
    for (const Case& c : {Case{"Shared", 1}, Case{"Twin", 0}, Case{"Gate", 33}, Case{"Door", 35},
                          Case{"shared", 36}, Case{"Door ", 36}, Case{"Nothing", 36}, Case{"", 36},
                          // Analog slot 5 and digital slot 7 hold these default names but name no channels.
                          Case{"A5", 36}, Case{"D7", 36}}) {
        SCOPED_TRACE(c.name);
        // Resetting to 36 before each request means any change comes from this request alone.
        s.SetActiveChannel(36);
        s.SetActiveChannelByName(c.name);
        EXPECT_EQ(s.GetActiveChannel(), c.expected);
    }
}

// --- Values ---

TEST_F(SessionDataTest, ValuesAtAPositionFollowTheSampleUnderIt) {
    SessionPairRecipe fixture = ThreeAnalogFiveDigital();
    // Code = (channel + 1) × 1000 + sample, so channel 1 at sample 7 reads 2007.
    fixture.code = [](int channel, std::int64_t sample) {
        return static_cast<std::int32_t>((channel + 1) * 1000 + sample);
    };
    CSessionData& s = Open(fixture);
    // Channel 1 then gives value = 2 × code − 3 and percent = value × 100 / 50. At sample 7 that
    // is 4011 and 8022. Channel 2's nominal of 0 makes its percent 0.
    s.SetChannelGain(1, 2);
    s.SetChannelOffset(1, -3);
    s.SetChannelNominal(1, 50);
    s.SetChannelNominal(2, 0);
    s.SetChannelGain(33, 5); // a digital channel's value is its bit whatever its gain

    struct Inside {
        double x;
        std::int64_t sample;
    };
    // Positions inside −1 < x < N pick their sample by truncating toward zero: 7.9 gives 7, −0.5
    // gives 0 and 999.9 gives 999.
    for (const Inside at : {Inside{0, 0}, Inside{7.9, 7}, Inside{-0.5, 0}, Inside{998.99, 998},
                            Inside{999, 999}, Inside{999.9, 999}}) {
        SCOPED_TRACE(testing::Message() << "x " << at.x);
        const int code = 2000 + static_cast<int>(at.sample);
        EXPECT_EQ(s.GetChannelCode(1, at.x), code);
        EXPECT_DOUBLE_EQ(s.GetChannelValue(1, at.x), 2.0 * code - 3);
        EXPECT_DOUBLE_EQ(s.GetChannelPercent(1, at.x), (2.0 * code - 3) * 100 / 50);
        EXPECT_EQ(s.GetChannelCode(2, at.x), 3000 + static_cast<int>(at.sample));
        EXPECT_EQ(s.GetChannelPercent(2, at.x), 0);
        // A digital channel's code and value are its bit, and its percent is the bit × 100.
        const int bit = DefaultBit(1, at.sample) ? 1 : 0;
        EXPECT_EQ(s.GetChannelCode(33, at.x), bit);
        EXPECT_EQ(s.GetChannelValue(33, at.x), bit);
        EXPECT_EQ(s.GetChannelPercent(33, at.x), bit * 100.0);
    }
    // The positions above include both bit levels.
    ASSERT_FALSE(DefaultBit(1, 0));
    ASSERT_TRUE(DefaultBit(1, 998));

    // Positions of −1 and below, N and above, the infinities and NaN all read 0 for both kinds of
    // channel.
    for (const double x : {-1.0, 1000.0, 1000.5, 1e300, -1e300, kInf, -kInf, kNaN}) {
        SCOPED_TRACE(testing::Message() << "x " << x);
        for (const int number : {1, 33}) {
            EXPECT_EQ(s.GetChannelCode(number, x), 0);
            EXPECT_EQ(s.GetChannelValue(number, x), 0);
            EXPECT_EQ(s.GetChannelPercent(number, x), 0);
        }
    }
    // Position 5 is inside the session, so these zeros come from the channel number alone.
    for (const int number : kNoChannel) {
        EXPECT_EQ(s.GetChannelCode(number, 5), 0) << "channel " << number;
        EXPECT_EQ(s.GetChannelValue(number, 5), 0) << "channel " << number;
        EXPECT_EQ(s.GetChannelPercent(number, 5), 0) << "channel " << number;
    }
}

// The extremes of an analog channel are its block's over the visible range; a rising ramp makes every range
// give different extremes.
TEST_F(SessionDataTest, MinMaxCoversTheVisibleRange) {
    SessionPairRecipe fixture = ThreeAnalogFiveDigital();
    // Channel 0 rises with the sample while channel 1 falls at three times the rate, so each range
    // gives each channel different extremes.
    fixture.code = [](int channel, std::int64_t sample) {
        return static_cast<std::int32_t>(channel == 0 ? sample : -3 * sample);
    };
    CSessionData& s = Open(fixture);
    const MappedSessionPair& pair = LastPair();
    // Expected extremes come from a separate header and analog block over the same mappings, so
    // the test checks that the session passes its view range through unchanged.
    const CSessionHeader header(kGv3x, &pair.GvMapping(), pair.GvMapping().FileSize());
    const CAnalogChannelData block(&header, &pair.GvMapping(), pair.GvMapping().FileSize(),
                                   &pair.ExtMapping(), pair.ExtMapping().FileSize());

    struct Range {
        double first;
        double last;
    };
    // The ranges include the full view, a fractional start and a range that reaches the last
    // sample.
    for (const Range range : {Range{0, 999}, Range{10, 50}, Range{200.5, 750}, Range{640, 999}}) {
        SCOPED_TRACE(testing::Message() << "view " << range.first << ".." << range.last);
        s.SetViewRange(range.first, range.last);
        ASSERT_EQ(s.GetViewStart(), range.first);
        ASSERT_EQ(s.GetViewEnd(), range.last);
        for (const int number : {0, 1}) {
            double expectedMin = 0;
            double expectedMax = 0;
            ASSERT_EQ(block.GetMinMaxPercent(number, range.first, range.last, &expectedMin, &expectedMax),
                      TRUE);
            // NaN presets ensure the call really wrote both outputs.
            double min = kNaN;
            double max = kNaN;
            EXPECT_EQ(s.GetChannelMinMax(number, &min, &max), TRUE);
            EXPECT_EQ(min, expectedMin) << "channel " << number;
            EXPECT_EQ(max, expectedMax) << "channel " << number;
        }
        s.SetActiveChannel(0);
        double min = kNaN;
        double max = kNaN;
        EXPECT_EQ(s.GetActiveChannelMinMax(&min, &max), TRUE);
        double expectedMin = 0;
        double expectedMax = 0;
        block.GetMinMaxPercent(0, range.first, range.last, &expectedMin, &expectedMax);
        EXPECT_EQ(min, expectedMin);
        EXPECT_EQ(max, expectedMax);

        // Digital channel 34 reports 100 for both ends in every range tried here.
        s.SetActiveChannel(34);
        EXPECT_EQ(s.GetActiveChannelMinMax(&min, &max), TRUE);
        EXPECT_EQ(min, 100);
        EXPECT_EQ(max, 100);
    }

    double min = kNaN;
    double max = kNaN;
    EXPECT_EQ(s.GetChannelMinMax(32, &min, &max), TRUE);
    EXPECT_EQ(min, 100);
    EXPECT_EQ(max, 100);

    // With a nominal of 0 the percent extremes of channel 1 both come out as 0.
    s.SetChannelNominal(1, 0);
    EXPECT_EQ(s.GetChannelMinMax(1, &min, &max), TRUE);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);

    // A null pointer for either output makes both kinds of channel refuse.
    for (const int number : {0, 32}) {
        EXPECT_EQ(s.GetChannelMinMax(number, nullptr, &max), FALSE);
        EXPECT_EQ(s.GetChannelMinMax(number, &min, nullptr), FALSE);
    }
    EXPECT_EQ(s.GetActiveChannelMinMax(nullptr, &max), FALSE);
    // Numbers that name no channel refuse even with valid outputs.
    for (const int number : kNoChannel)
        EXPECT_EQ(s.GetChannelMinMax(number, &min, &max), FALSE) << "channel " << number;
}

// --- Visible range ---

TEST_F(SessionDataTest, SetViewRangeClampsAndRefusesNarrowRanges) {
    // Traced cases: −5..1e12 clamps to 0..999. A request from 2 to 1000 clamps its end to 999,
    // while 999.5 is kept. 998.5..999.7 is 1.2 samples wide, so it is refused and leaves 100..200
    // in place. 10..12 is exactly two wide and is accepted, but 10..11.99 is not. Reversed or NaN
    // ends are refused.
    struct Range {
        double start;
        double end;
    };
    struct Case {
        std::int64_t sampleCount;
        // When set, this range is applied first, so a refusal shows as the range being left
        // unchanged.
        std::optional<Range> from; // the default full range when absent
        double first;
        double last;
        Range expected;
    };
    const Case cases[] = {
        {1000, Range{100, 200}, -5, 1e12, {0, 999}},
        {1000, Range{100, 200}, -kInf, kInf, {0, 999}},
        {1000, Range{100, 200}, 2, 1000, {2, 999}},
        // Between N - 1 and N a position is kept as it is.
        {1000, Range{100, 200}, 2, 999.5, {2, 999.5}},
        {1000, Range{100, 200}, 998.5, 999.7, {100, 200}},
        {1000, Range{100, 200}, 1000, 1000, {100, 200}},
        {1000, std::nullopt, 10, 12, {10, 12}},
        {1000, std::nullopt, 10, 11.99, {0, 999}},
        {1000, std::nullopt, 50, 10, {0, 999}},
        {1000, std::nullopt, kNaN, 500, {0, 999}},
        {1000, std::nullopt, 10, kNaN, {0, 999}},
        {3, std::nullopt, -1, 5, {0, 2}},
        {3, std::nullopt, 0.5, 2, {0, 2}},
        // One or two samples never allow a range two samples wide.
        {2, std::nullopt, 0, 1, {0, 1}},
        {2, std::nullopt, -3, 3, {0, 1}},
        {1, std::nullopt, 0, 10, {0, 0}},
        {1, std::nullopt, -5, 1e12, {0, 0}},
    };
    // Each case opens its own pair with the given sample count.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "N " << c.sampleCount << ", request " << c.first << ".." << c.last);
        SessionPairRecipe fixture;
        fixture.sampleCount = c.sampleCount;
        CSessionData& s = Open(fixture);
        ASSERT_EQ(s.GetViewStart(), 0);
        // The initial view runs from 0 to N − 1.
        ASSERT_EQ(s.GetViewEnd(), static_cast<double>(c.sampleCount - 1));
        if (c.from) {
            s.SetViewRange(c.from->start, c.from->end);
            ASSERT_EQ(s.GetViewStart(), c.from->start);
            ASSERT_EQ(s.GetViewEnd(), c.from->end);
        }
        // For N = 3, −1..5 clamps to 0..2. A request from 0.5 to 2 is only 1.5 wide and is
        // refused, which leaves the same 0..2.
        s.SetViewRange(c.first, c.last);
        EXPECT_EQ(s.GetViewStart(), c.expected.start);
        EXPECT_EQ(s.GetViewEnd(), c.expected.end);
    }
}

TEST_F(SessionDataTest, ViewWidthAndTimesFollowTheRange) {
    CSessionData& s = Open(SessionPairRecipe{});
    // The width counts the end sample too: 999 − 0 + 1 = 1000, and later 50.5 − 10 + 1 = 41.5.
    EXPECT_EQ(s.GetViewWidth(), 1000);
    EXPECT_EQ(s.GetViewStartTime(), 1.6e15);
    EXPECT_EQ(s.GetViewEndTime(), 1.6e15 + 999 * 1000.0);
    // View times are start + position × period, so position 10 maps to 1.6e15 + 10 000.
    s.SetViewRange(10, 50.5);
    EXPECT_EQ(s.GetViewWidth(), 41.5);
    EXPECT_EQ(s.GetViewStartTime(), 1.6e15 + 10 * 1000.0);
    EXPECT_EQ(s.GetViewEndTime(), 1.6e15 + 50.5 * 1000.0);
}

} // namespace
