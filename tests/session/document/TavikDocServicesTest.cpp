/*
 * Tests CTavikDoc in two states. Without a session, every getter must answer the empty value, and
 * every setter, operation and drawing must leave the document as it was and log no event. With an
 * opened session, each call must reach the session and raise exactly the repaint and announce
 * events the test names. The X-macro tables from the document header (TAVIK_DOC_...,
 * TAVIK_CALC_CHANNEL_FIELDS) expand into one check per accessor, so members added to those tables
 * are covered automatically. The fixture writes a session file pair into a temporary directory and
 * opens it. Each check first empties the EventLog with Take, so it sees only the events of the
 * call under test.
 */
#include "session/document/TavikDoc.h"

#include "platform/core/MainWindow.h"
#include "platform/core/ShellServices.h"
#include "tests/support/EventLog.h"
#include "tests/support/RecordingDC.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using testsupport::EventLog;
using testsupport::Events;
using testsupport::kAnnounceThenRepaint;
using testsupport::kNothing;
using testsupport::kRepaint;

// A value of a field's type that no field starts with, different for each n.
template <typename T>
T SampleValue(int n) {
    // Strings become "v" followed by n, so n = 7 gives "v7". Floating types get a quarter added,
    // so 7 becomes 7.25, which a truncation to an integer would visibly lose. Any other type is n
    // cast to it.
    if constexpr (std::is_same_v<T, std::string>)
        return std::string("v").append(std::to_string(n));
    else if constexpr (std::is_floating_point_v<T>)
        return n + 0.25;
    else
        return static_cast<T>(n);
}

// What a calculated-channel getter answers when there is no channel to read: the type of none, else empty.
template <typename T>
T NoCalcChannelValue(std::string_view field) {
    // Only the field named "Type" expects kCalcNone. Every other field, numeric or not, expects
    // its value-initialized default.
    if constexpr (std::is_arithmetic_v<T>)
        return field == "Type" ? static_cast<T>(kCalcNone) : T{};
    else
        return T{};
}

// Compares two channels field by field through their getters, covering each field listed in
// TAVIK_CALC_CHANNEL_FIELDS, and also compares the session pointer.
bool SameDefinition(const CCalcChannel& a, const CCalcChannel& b) {
// Each field expands to a comparison followed by &&, so the macro list must be closed by the
// session comparison written after it.
#define TAVIK_TEST_SAME_FIELD(ChannelType, RecordType, Name) a.Get##Name() == b.Get##Name()&&
    return TAVIK_CALC_CHANNEL_FIELDS(TAVIK_TEST_SAME_FIELD) a.GetSession() == b.GetSession();
#undef TAVIK_TEST_SAME_FIELD
}

// Builds the reference for an untouched slot from the record that GetEmptyCalcChannelRecord fills
// in.
CCalcChannel EmptyCalcChannel() {
    CalcChannelRecord record;
    GetEmptyCalcChannelRecord(&record);
    CCalcChannel channel;
    channel.SetRecord(&record);
    return channel;
}

// The document as a no-session document must stay: no calculated channel, every definition empty, no
// print option.
testing::AssertionResult IsEmptyDocument(const CTavikDoc& doc) {
    // Checks the cheap summary first and reports which part differs, so a failure message names
    // the broken area.
    if (doc.HasSession() || doc.GetCalcChannelCount() != 0)
        return testing::AssertionFailure() << "a session or calculated channels";
    // Every slot up to kCalcChannelSlots is compared, not just the first GetCalcChannelCount, so a
    // write to a slot beyond the count is also caught.
    const CCalcChannel empty = EmptyCalcChannel();
    for (int i = 0; i < kCalcChannelSlots; ++i)
        if (!SameDefinition(doc.CalcChannel(i), empty))
            return testing::AssertionFailure() << "calculated channel " << i << " changed";
    const PrintOptions& print = doc.GetPrintOptions();
    // LegendChannel is compared with the member of a value-initialized PrintOptions, so any
    // channel marked in the legend fails the check.
    if (print.Caption || !print.CaptionText.empty() || print.Info || !print.InfoText.empty() ||
        print.Legend || print.LegendChannel != PrintOptions{}.LegendChannel)
        return testing::AssertionFailure() << "print options changed";
    return testing::AssertionSuccess();
}

// One view operation, with the plot and mouse arguments a view would pass, on the document and directly on
// its session.
struct ViewOperation {
    // The operation's name, taken from the macro entry, used to label failures.
    std::string name;
    // Runs the operation through the document.
    std::function<void(CTavikDoc&)> onDocument;
    // Runs the same operation with the same arguments directly on a session, giving the state the
    // document call must reproduce.
    std::function<void(CSessionData&)> onSession;
};

// Each entry's body is a generic lambda, so one body serves both CTavikDoc and CSessionData. Its
// Args list picks from the fixed locals, so both targets receive identical plot and mouse values.
// The locals are marked maybe_unused because each operation reads only some of them.
std::vector<ViewOperation> ViewOperations() {
#define TAVIK_TEST_VIEW_OPERATION(Name, Params, Args)                                                        \
    [] {                                                                                                     \
        const auto call = [](auto& target) {                                                                 \
            [[maybe_unused]] const int left = 10, right = 410, x1 = 60, x2 = 160, top = 20, bottom = 320,    \
                                       y1 = 100, y2 = 40, channel = 1, delta = 120;                          \
            target.Name Args;                                                                                \
        };                                                                                                   \
        return ViewOperation{#Name, call, call};                                                             \
    }(),
    // Yields one ViewOperation per entry of TAVIK_DOC_VIEW_OPERATIONS, in table order. The comma
    // each expansion leaves behind is allowed inside the braced list.
    return {TAVIK_DOC_VIEW_OPERATIONS(TAVIK_TEST_VIEW_OPERATION)};
#undef TAVIK_TEST_VIEW_OPERATION
}

struct NamedAction {
    std::string name;
    std::function<void(CTavikDoc&)> run;
};

// Every setter, operation and drawing of the document, with arguments that would change or draw something
// if a session were open.
std::vector<NamedAction> EveryAction() {
    std::vector<NamedAction> actions;
    // Appends a labelled action to the list being built.
    const auto add = [&](std::string name, std::function<void(CTavikDoc&)> run) {
        actions.push_back({std::move(name), std::move(run)});
    };
// Each channel property gets a setter on channel 0 with repaint TRUE and an active-channel setter,
// both passed SampleValue(7).
#define TAVIK_TEST_PROPERTY_SETTERS(Type, Name)                                                              \
    add("SetChannel" #Name, [](CTavikDoc& doc) { doc.SetChannel##Name(0, SampleValue<Type>(7), TRUE); });    \
    add("SetActiveChannel" #Name, [](CTavikDoc& doc) { doc.SetActiveChannel##Name(SampleValue<Type>(7)); });
    // TAVIK_DOC_CHANNEL_PROPERTIES expands to one pair of setter actions per channel property.
    TAVIK_DOC_CHANNEL_PROPERTIES(TAVIK_TEST_PROPERTY_SETTERS)
#undef TAVIK_TEST_PROPERTY_SETTERS
#define TAVIK_TEST_TABLE_SETTER(Name, Image)                                                                 \
    add("Set" #Name, [](CTavikDoc& doc) {                                                                    \
        const auto image = std::make_unique<Image>();                                                        \
        EXPECT_FALSE(doc.Set##Name(image.get()));                                                            \
    });
    TAVIK_DOC_CHANNEL_TABLES(TAVIK_TEST_TABLE_SETTER)
#undef TAVIK_TEST_TABLE_SETTER
#define TAVIK_TEST_CALC_FIELD_SETTER(ChannelType, RecordType, Name)                                          \
    add("SetCalcChannel" #Name,                                                                              \
        [](CTavikDoc& doc) { doc.SetCalcChannel##Name(0, SampleValue<ChannelType>(7)); });
    TAVIK_CALC_CHANNEL_FIELDS(TAVIK_TEST_CALC_FIELD_SETTER)
#undef TAVIK_TEST_CALC_FIELD_SETTER
#define TAVIK_TEST_PRINT_SETTER(Type, Name)                                                                  \
    add("SetPrint" #Name, [](CTavikDoc& doc) { doc.SetPrint##Name(SampleValue<Type>(7)); });
    TAVIK_DOC_PRINT_OPTIONS(TAVIK_TEST_PRINT_SETTER)
#undef TAVIK_TEST_PRINT_SETTER
    for (const ViewOperation& operation : ViewOperations())
        add(operation.name, operation.onDocument);
    // Channel 1 and the name "A1" both name the first analog channel once a session is open, as
    // the active-channel test shows.
    add("SetActiveChannel", [](CTavikDoc& doc) { doc.SetActiveChannel(1); });
    add("SetActiveChannelByName", [](CTavikDoc& doc) { doc.SetActiveChannelByName("A1"); });
    add("SetViewRange", [](CTavikDoc& doc) { doc.SetViewRange(10, 20); });
    // With a session, a count of 5 lies inside the accepted range of 0 to 99. Here it must be
    // refused.
    add("SetCalcChannelCount", [](CTavikDoc& doc) { EXPECT_FALSE(doc.SetCalcChannelCount(5)); });
    add("SetCalcChannelSession", [](CTavikDoc& doc) {
        // Only the address of this session is used. It is built from zero counts and null
        // pointers.
        const CSessionData other(0, nullptr, 0, nullptr, 0);
        EXPECT_FALSE(doc.SetCalcChannelSession(0, &other));
    });
    add("SetCalcChannelRecord", [](CTavikDoc& doc) {
        CalcChannelRecord record;
        // A default record built with a null session, which the document must refuse to store.
        GetDefaultCalcChannelRecord(nullptr, &record);
        EXPECT_FALSE(doc.SetCalcChannelRecord(0, &record));
    });
    // Channel 0 is inside the legend range the print test accepts, so this call would mark it if a
    // session were open.
    add("SetPrintLegendChannel", [](CTavikDoc& doc) { doc.SetPrintLegendChannel(0, 1); });
    // Runs all four drawing entry points on one recording device, which must record no calls at
    // all.
    add("drawing", [](CTavikDoc& doc) {
        testsupport::RecordingDC dc;
        doc.DrawChannel(&dc, 0, 0, 400, 300, 0, 0, 99, TRUE, FALSE, FALSE, FALSE, FALSE);
        doc.DrawActiveChannel(&dc, 0, 0, 400, 300, 0, 99, TRUE, FALSE, FALSE, FALSE, FALSE);
        doc.DrawWholeSession(&dc, 0, 0, 400, 300, TRUE, FALSE, FALSE, FALSE, FALSE);
        doc.DrawAllChannels(&dc, 0, 0, 400, 300, TRUE, FALSE, FALSE, FALSE, FALSE);
        EXPECT_TRUE(dc.Calls().empty());
    });
    return actions;
}

// The log is created before the document, so the final Take also checks that constructing the
// document and calling every getter log no event.
TEST(TavikDocWithoutSessionTest, EveryGetterAnswersNothing) {
    EventLog log;
    const CTavikDoc doc;
// Each session getter from the table must return its type's value-initialized value.
#define TAVIK_TEST_SESSION_GETTER(Type, Name, SessionName) EXPECT_EQ(doc.Name(), Type{}) << #Name;
    TAVIK_DOC_SESSION_GETTERS(TAVIK_TEST_SESSION_GETTER)
#undef TAVIK_TEST_SESSION_GETTER
#define TAVIK_TEST_PROPERTY_GETTERS(Type, Name)                                                              \
    EXPECT_EQ(doc.GetChannel##Name(0), Type{}) << #Name;                                                     \
    EXPECT_EQ(doc.GetChannel##Name(32), Type{}) << #Name;                                                    \
    EXPECT_EQ(doc.GetActiveChannel##Name(), Type{}) << #Name;
    TAVIK_DOC_CHANNEL_PROPERTIES(TAVIK_TEST_PROPERTY_GETTERS)
#undef TAVIK_TEST_PROPERTY_GETTERS
#define TAVIK_TEST_CALC_FIELD_GETTER(ChannelType, RecordType, Name)                                          \
    EXPECT_EQ(doc.GetCalcChannel##Name(0), NoCalcChannelValue<ChannelType>(#Name)) << #Name;
    TAVIK_CALC_CHANNEL_FIELDS(TAVIK_TEST_CALC_FIELD_GETTER)
#undef TAVIK_TEST_CALC_FIELD_GETTER
#define TAVIK_TEST_PRINT_GETTER(Type, Name) EXPECT_EQ(doc.GetPrint##Name(), Type{}) << #Name;
    TAVIK_DOC_PRINT_OPTIONS(TAVIK_TEST_PRINT_GETTER)
#undef TAVIK_TEST_PRINT_GETTER
    EXPECT_EQ(doc.GetPrintLegendChannel(0), 0);

// Each session record getter is given a zeroed record of its own type and must refuse with FALSE.
#define TAVIK_TEST_SESSION_RECORD(Name, Record)                                                              \
    {                                                                                                        \
        Record record{};                                                                                     \
        EXPECT_FALSE(doc.Get##Name(&record)) << #Name;                                                       \
    }
    // TAVIK_DOC_SESSION_RECORDS expands this check once per record kind.
    TAVIK_DOC_SESSION_RECORDS(TAVIK_TEST_SESSION_RECORD)
#undef TAVIK_TEST_SESSION_RECORD
#define TAVIK_TEST_TABLE_GETTER(Name, Image)                                                                 \
    EXPECT_FALSE(doc.Get##Name(std::make_unique<Image>().get())) << #Name;
    TAVIK_DOC_CHANNEL_TABLES(TAVIK_TEST_TABLE_GETTER)
#undef TAVIK_TEST_TABLE_GETTER
    CalcChannelRecord calcRecord{};
    // Calculated slot 0 exists in the table but has no session behind it, so the record must still
    // be refused.
    EXPECT_FALSE(doc.GetCalcChannelRecord(0, &calcRecord));
    // Both bounds start at 1, so a getter that wrote zeros before failing would still pass this
    // check.
    double min = 1;
    double max = 1;
    // With no active channel to read, the extremes must be refused.
    EXPECT_FALSE(doc.GetActiveChannelMinMax(&min, &max));
    // A click in the middle of the plot area must not hit anything when no session is open.
    EXPECT_FALSE(doc.HitTestChannel(200, 150, 0, 0, 400, 300, 0, 0, 99, TRUE, FALSE, FALSE));
    // Sample 5 of channel 0 must read 0 as a code, a value and a percent.
    EXPECT_EQ(doc.GetChannelCode(0, 5), 0);
    EXPECT_EQ(doc.GetChannelValue(0, 5), 0);
    EXPECT_EQ(doc.GetChannelPercent(0, 5), 0);
    // Only the getters have run since the log was created, so any event here came from
    // construction or a read.
    EXPECT_EQ(log.Take(), kNothing);
}

// Every action runs on the same document, so a change made by one action would persist.
// IsEmptyDocument after each step therefore catches it and names the action responsible.
TEST(TavikDocWithoutSessionTest, EverySetterAndOperationLeavesTheDocumentAlone) {
    // The log is created before the document so that its construction events can be discarded.
    EventLog log;
    // Not const, because the setters and operations need a mutable document.
    CTavikDoc doc;
    // Discards the events of construction, so each Take in the loop reflects one action only.
    log.Take();
    // The order follows EveryAction: property setters, table setters, calculated-field setters,
    // print setters, view operations, then the named extras.
    for (const NamedAction& action : EveryAction()) {
        action.run(doc);
        EXPECT_EQ(log.Take(), kNothing) << action.name;
        EXPECT_TRUE(IsEmptyDocument(doc)) << action.name;
    }
}

// The fields are declared dir, log, doc, so the document is destroyed before the temporary
// directory that holds its session files.
class TavikDocServicesTest : public testing::Test {
protected:
    // A GV_3X session of 1000 samples, 2 analog and 3 digital channels, the view on 200 .. 499.
    void Open(int version = kGv3x) {
        // Only the version and sample count are set. The ids, channel counts, start time and
        // sample period checked below come from the recipe's other fields.
        testsupport::SessionPairRecipe recipe;
        recipe.version = version;
        recipe.sampleCount = 1000;
        // Every call uses the same file name, so a later Open in the version loop overwrites the
        // previous pair before reopening it.
        const std::string path = dir.File("s.gv");
        testsupport::WriteSessionPair(path, recipe);
        doc.OpenSession(path);
        ASSERT_TRUE(doc.HasSession());
        // The view range is set on the session directly rather than through the document, and the
        // following Take drops the events of opening.
        doc.GetSession()->SetViewRange(200, 499);
        log.Take();
    }
    // Dereferences without a check, so it is valid only after a successful Open.
    CSessionData& Session() { return *doc.GetSession(); }

    // Holds the written session files.
    testsupport::TempDir dir;
    // Records the document's announce and repaint events.
    EventLog log;
    // The document under test.
    CTavikDoc doc;
};

// The same fixture document is reopened once per format version. Every summary value, and every
// record layout, must describe the same written session.
TEST_F(TavikDocServicesTest, TheSummaryAndRecordsDescribeTheSessionInEachVersion) {
    for (const int version : {kGv1x, kGv2x, kGv3x}) {
        Open(version);
        // The end time is start plus count times period: 1.6e15 + 1000 × 1000 = 1.600000001e15. It
        // is not one period short.
        const double end = 1.6e15 + 1000 * 1000.0;
        EXPECT_EQ(doc.GetSessionVersion(), version);
        EXPECT_EQ(doc.GetSessionId(), 7);
        EXPECT_EQ(doc.GetDeviceId(), 11);
        EXPECT_EQ(doc.GetSampleCount(), 1000);
        EXPECT_EQ(doc.GetAnalogChannelCount(), 2);
        EXPECT_EQ(doc.GetDigitalChannelCount(), 3);
        EXPECT_EQ(doc.GetSampleRecordSize(), SampleRecordSize(2, 3));
        EXPECT_EQ(doc.GetExtRecordSize(), ExtRecordSize(2, 3));
        EXPECT_EQ(doc.GetStartTime(), 1.6e15);
        EXPECT_EQ(doc.GetSamplePeriod(), 1000);
        EXPECT_EQ(doc.GetEndTime(), end);

        SessionRecord record{};
        ASSERT_TRUE(doc.GetSessionRecord(&record));
        EXPECT_EQ(record.SampleCount, 1000);
        EXPECT_EQ(record.EndTime, end);
        SessionRecordV2 recordV2{};
        ASSERT_TRUE(doc.GetSessionRecordV2(&recordV2));
        EXPECT_EQ(recordV2.SampleCount, 1000);
        SessionRecordV1 recordV1{};
        // The field is preset to 5 so the test can confirm that the getter zeroes it.
        recordV1.Reserved = 5;
        ASSERT_TRUE(doc.GetSessionRecordV1(&recordV1));
        EXPECT_EQ(recordV1.Reserved, 0);
        EXPECT_EQ(recordV1.EndTime, end);
        // A null record is refused rather than written.
        EXPECT_FALSE(doc.GetSessionRecord(nullptr));
    }
}

// The range is inclusive: 100 to 199 gives a width of 100. The start time is 1.6e15 + 100 × 1000,
// and the change is repainted but not announced.
TEST_F(TavikDocServicesTest, SettingTheViewRangeRepaintsWithoutAnnouncing) {
    Open();
    doc.SetViewRange(100, 199);
    EXPECT_EQ(log.Take(), kRepaint);
    EXPECT_EQ(doc.GetViewStart(), 100);
    EXPECT_EQ(doc.GetViewEnd(), 199);
    EXPECT_EQ(doc.GetViewWidth(), 100);
    EXPECT_EQ(doc.GetViewStartTime(), 1.6e15 + 100 * 1000.0);
    EXPECT_EQ(doc.GetViewEndTime(), 1.6e15 + 199 * 1000.0);
}

// The repaint flag is a BOOL, so the FALSE pass counts from 0 and the TRUE pass from 10. The first
// property therefore gets 1 and then 11, and each pass writes a value the channel does not already
// hold.
TEST_F(TavikDocServicesTest, ChannelPropertySettersRepaintOnlyWhenAskedAndNeverAnnounce) {
    Open();
    for (const BOOL repaint : {FALSE, TRUE}) {
        int n = 10 * repaint;
#define TAVIK_TEST_PROPERTY_SETTER(Type, Name)                                                               \
    doc.SetChannel##Name(1, SampleValue<Type>(++n), repaint);                                                \
    EXPECT_EQ(doc.GetChannel##Name(1), SampleValue<Type>(n)) << #Name;                                       \
    EXPECT_EQ(log.Take(), repaint ? kRepaint : kNothing) << #Name;
        TAVIK_DOC_CHANNEL_PROPERTIES(TAVIK_TEST_PROPERTY_SETTER)
#undef TAVIK_TEST_PROPERTY_SETTER
    }
}

// Channel 1 is made active first. Each setter must then change channel 1, leave channel 0 as it
// was, and log its events again on the second identical call. The quiet list only repaints, while
// the announced list announces and then repaints. n runs on across both lists.
TEST_F(TavikDocServicesTest, ActiveChannelSettersChangeTheActiveChannelAndAnnounceWhatTheToolWindowsShow) {
    Open();
    doc.SetActiveChannel(1);
    log.Take();
    int n = 0;
    // Twice each: a setter that changes nothing is announced all the same.
#define TAVIK_TEST_ACTIVE_SETTER(Type, Name, events)                                                         \
    {                                                                                                        \
        const Type other = doc.GetChannel##Name(0);                                                          \
        const Type value = SampleValue<Type>(++n);                                                           \
        for (int time = 0; time < 2; ++time) {                                                               \
            doc.SetActiveChannel##Name(value);                                                               \
            EXPECT_EQ(log.Take(), events) << #Name;                                                          \
        }                                                                                                    \
        EXPECT_EQ(doc.GetChannel##Name(1), value) << #Name;                                                  \
        EXPECT_EQ(doc.GetActiveChannel##Name(), value) << #Name;                                             \
        EXPECT_EQ(doc.GetChannel##Name(0), other) << #Name;                                                  \
    }
// Properties listed as quiet expect a repaint alone.
#define TAVIK_TEST_QUIET_SETTER(Type, Name) TAVIK_TEST_ACTIVE_SETTER(Type, Name, kRepaint)
// Properties listed as announced expect an announcement followed by a repaint.
#define TAVIK_TEST_ANNOUNCED_SETTER(Type, Name) TAVIK_TEST_ACTIVE_SETTER(Type, Name, kAnnounceThenRepaint)
    TAVIK_DOC_QUIET_CHANNEL_PROPERTIES(TAVIK_TEST_QUIET_SETTER)
    TAVIK_DOC_ANNOUNCED_CHANNEL_PROPERTIES(TAVIK_TEST_ANNOUNCED_SETTER)
#undef TAVIK_TEST_ANNOUNCED_SETTER
#undef TAVIK_TEST_QUIET_SETTER
#undef TAVIK_TEST_ACTIVE_SETTER
}

// The cases run in order, each starting from the previous result. Channel 34, the third digital
// channel, is accepted. Channel 2 (past the two analog channels 0 and 1), 31, 35, -1 and 96 are
// refused, and 34 stays active. "A1" selects 1 and "D0" selects 32. "D3" and the empty name are
// refused, leaving 32. Every call is announced regardless.
TEST_F(TavikDocServicesTest, OnlyAChannelOfTheSessionBecomesActiveButEveryChoiceIsAnnounced) {
    Open();
    struct Case {
        std::function<void()> choose;
        int active;
    };
    const std::vector<Case> cases = {
        {[&] { doc.SetActiveChannel(34); }, 34},         {[&] { doc.SetActiveChannel(2); }, 34},
        {[&] { doc.SetActiveChannel(31); }, 34},         {[&] { doc.SetActiveChannel(35); }, 34},
        {[&] { doc.SetActiveChannel(-1); }, 34},         {[&] { doc.SetActiveChannel(96); }, 34},
        {[&] { doc.SetActiveChannelByName("A1"); }, 1},  {[&] { doc.SetActiveChannelByName("D0"); }, 32},
        {[&] { doc.SetActiveChannelByName("D3"); }, 32}, {[&] { doc.SetActiveChannelByName(""); }, 32},
    };
    // Each case is labelled by its index, so a failure names the choice that went wrong.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i].choose();
        EXPECT_EQ(doc.GetActiveChannel(), cases[i].active) << "case " << i;
        EXPECT_EQ(log.Take(), kAnnounceThenRepaint) << "case " << i;
    }
}

// The state covers the view range and the KSeek and KY of all five channels. Each operation first
// runs on the session alone to get the expected state, which must differ from the start. The state
// is restored and the log emptied, then the same operation runs through the document. It must
// reach the same state and announce, then repaint.
TEST_F(TavikDocServicesTest, ViewOperationsActOnTheSessionThenAnnounceAndRepaint) {
    Open();
    struct State {
        double start, end;
        std::vector<double> kSeek, kY;
        bool operator==(const State&) const = default;
    };
    // The two analog channels and the three digital channels, 32 to 34.
    const int channels[] = {0, 1, 32, 33, 34};
    const auto state = [&] {
        State s{Session().GetViewStart(), Session().GetViewEnd(), {}, {}};
        for (const int channel : channels) {
            s.kSeek.push_back(Session().GetChannelKSeek(channel));
            s.kY.push_back(Session().GetChannelKY(channel));
        }
        return s;
    };
    const State initial = state();
    // Puts the range and channel factors back through the session's own setters, so the next
    // operation starts from the initial state.
    const auto restore = [&] {
        Session().SetViewRange(initial.start, initial.end);
        for (std::size_t i = 0; i < std::size(channels); ++i) {
            Session().SetChannelKSeek(channels[i], initial.kSeek[i]);
            Session().SetChannelKY(channels[i], initial.kY[i]);
        }
    };
    for (const ViewOperation& operation : ViewOperations()) {
        operation.onSession(Session());
        const State expected = state();
        EXPECT_NE(expected, initial) << operation.name;
        restore();
        // Drops whatever the direct session call and the restore logged, so the next Take sees
        // only the document's events.
        log.Take();

        operation.onDocument(doc);
        EXPECT_EQ(log.Take(), kAnnounceThenRepaint) << operation.name;
        EXPECT_EQ(state(), expected) << operation.name;
        restore();
    }
}

// Digital.Gain[2] is the third digital entry, so it shows up as channel 34. The V1 analog image
// must reflect the KY written through the full image. Null images are refused in both directions,
// and no table transfer logs any event.
TEST_F(TavikDocServicesTest, ChannelTablesGoBothWaysQuietly) {
    Open();
    auto image = std::make_unique<ChannelSettingsBlocks>();
    ASSERT_TRUE(doc.GetChannelSettings(image.get()));
    EXPECT_EQ(image->Analog.KY[1], 1);
    image->Analog.KY[1] = 3;
    image->Digital.Gain[2] = 0.75;
    ASSERT_TRUE(doc.SetChannelSettings(image.get()));
    EXPECT_EQ(doc.GetChannelKY(1), 3);
    EXPECT_EQ(doc.GetChannelGain(34), 0.75);

    auto imageV1 = std::make_unique<AnalogSettingsBlockV1>();
    ASSERT_TRUE(doc.GetAnalogSettingsV1(imageV1.get()));
    EXPECT_EQ(imageV1->KY[1], 3);
#define TAVIK_TEST_NULL_TABLE(Name, Image)                                                                   \
    EXPECT_FALSE(doc.Set##Name(nullptr)) << #Name;                                                           \
    EXPECT_FALSE(doc.Get##Name(nullptr)) << #Name;
    TAVIK_DOC_CHANNEL_TABLES(TAVIK_TEST_NULL_TABLE)
#undef TAVIK_TEST_NULL_TABLE
    EXPECT_EQ(log.Take(), kNothing);
}

// Position 7.9 gives the code of sample 7, so the fractional part is dropped rather than rounded
// up to 8. Channels 0 and 1 must read different values at sample 7, and channel 1's percent must
// be non-zero.
TEST_F(TavikDocServicesTest, ValuesAndExtremesAreTheSessionsForTheChannelAsked) {
    Open();
    EXPECT_EQ(doc.GetChannelCode(1, 7.9), testsupport::DefaultCode(1, 7));
    EXPECT_EQ(doc.GetChannelValue(1, 7), Session().GetChannelValue(1, 7));
    EXPECT_NE(doc.GetChannelValue(1, 7), doc.GetChannelValue(0, 7));
    EXPECT_EQ(doc.GetChannelPercent(1, 7), Session().GetChannelPercent(1, 7));
    EXPECT_NE(doc.GetChannelPercent(1, 7), 0);

    doc.SetActiveChannel(1);
    double min = 0;
    double max = 0;
    ASSERT_TRUE(doc.GetActiveChannelMinMax(&min, &max));
    double sessionMin = 0;
    double sessionMax = 0;
    Session().GetChannelMinMax(1, &sessionMin, &sessionMax);
    EXPECT_EQ(min, sessionMin);
    EXPECT_EQ(max, sessionMax);
    // Either null bound makes the call fail.
    EXPECT_FALSE(doc.GetActiveChannelMinMax(nullptr, &max));
    EXPECT_FALSE(doc.GetActiveChannelMinMax(&min, nullptr));
}

// Each call's kind, vertices and pen.
struct Drawn {
    // The kind of drawing call the device recorded.
    testsupport::DrawCall::Kind kind;
    // The call's vertices in device coordinates.
    std::vector<CPoint> points;
    // The pen in use for the call.
    CPen pen;
    bool operator==(const Drawn&) const = default;
};
// Runs one drawing on a fresh recording device and keeps only the kind, vertices and pen of each
// call, so two drawings compare equal when those match.
std::vector<Drawn> DrawnBy(const std::function<void(CDC*)>& draw) {
    testsupport::RecordingDC dc;
    draw(&dc);
    std::vector<Drawn> drawn;
    for (const testsupport::DrawCall& call : dc.Calls())
        drawn.push_back({call.kind, call.points, call.pen});
    return drawn;
}

// Channel 33 is made active and channel 1 hidden without a repaint. Each document drawing must
// draw something and match the session drawing made with the same arguments. The log is emptied
// first, so the final check shows that drawing and hit testing log nothing.
TEST_F(TavikDocServicesTest, DrawingAndHitTestAreTheSessionsWithTheSameArguments) {
    Open();
    doc.SetActiveChannel(33);
    doc.SetChannelVisible(1, 0, FALSE);
    log.Take();
    struct Case {
        const char* what;
        std::function<void(CDC*)> byDocument, bySession;
    };
    const std::vector<Case> cases = {
        {"DrawChannel",
         [&](CDC* dc) { doc.DrawChannel(dc, 5, 10, 405, 310, 1, 100, 299, TRUE, TRUE, FALSE, TRUE, FALSE); },
         [&](CDC* dc) {
             Session().DrawChannel(dc, 5, 10, 405, 310, 1, 100, 299, TRUE, TRUE, FALSE, TRUE, FALSE);
         }},
        {"DrawActiveChannel",
         [&](CDC* dc) {
             doc.DrawActiveChannel(dc, 5, 10, 405, 310, 100, 299, FALSE, FALSE, TRUE, FALSE, TRUE);
         },
         [&](CDC* dc) {
             Session().DrawActiveChannel(dc, 5, 10, 405, 310, 100, 299, FALSE, FALSE, TRUE, FALSE, TRUE);
         }},
        {"DrawWholeSession",
         [&](CDC* dc) { doc.DrawWholeSession(dc, 5, 10, 405, 310, TRUE, FALSE, TRUE, TRUE, FALSE); },
         [&](CDC* dc) { Session().DrawWholeSession(dc, 5, 10, 405, 310, TRUE, FALSE, TRUE, TRUE, FALSE); }},
        {"DrawAllChannels",
         [&](CDC* dc) { doc.DrawAllChannels(dc, 5, 10, 405, 310, FALSE, TRUE, FALSE, FALSE, TRUE); },
         [&](CDC* dc) { Session().DrawAllChannels(dc, 5, 10, 405, 310, FALSE, TRUE, FALSE, FALSE, TRUE); }},
    };
    for (const Case& c : cases) {
        const std::vector<Drawn> drawn = DrawnBy(c.byDocument);
        EXPECT_FALSE(drawn.empty()) << c.what;
        EXPECT_EQ(drawn, DrawnBy(c.bySession)) << c.what;
    }

    const std::vector<Drawn> curve = DrawnBy([&](CDC* dc) {
        doc.DrawChannel(dc, 0, 0, 400, 300, 0, 100, 299, FALSE, FALSE, FALSE, FALSE, FALSE);
    });
    ASSERT_FALSE(curve.empty());
    // The last vertex of the first drawn call for channel 0 lies on the curve.
    const CPoint onCurve = curve.front().points.back();
    // The second point keeps x but moves to the far edge of the 300-high plot. A curve point at y
    // = 200 is tested against y = 0, so it must miss.
    for (const CPoint point : {onCurve, CPoint{onCurve.x, onCurve.y > 150 ? 0 : 299}}) {
        const BOOL hit =
            doc.HitTestChannel(point.x, point.y, 0, 0, 400, 300, 0, 100, 299, FALSE, FALSE, FALSE);
        EXPECT_EQ(hit, Session().HitTestChannel(point.x, point.y, 0, 0, 400, 300, 0, 100, 299, FALSE, FALSE,
                                                FALSE));
        EXPECT_EQ(hit, point == onCurve) << point.x << "," << point.y;
    }
    EXPECT_EQ(log.Take(), kNothing);
}

// Starting from 3, the counts 100 and -1 are refused and leave 3 in place. The counts 99 and 0 are
// accepted, so the valid range is 0 to 99.
TEST_F(TavikDocServicesTest, TheCalculatedChannelCountStaysWithinTheTable) {
    Open();
    ASSERT_TRUE(doc.SetCalcChannelCount(3));
    struct Case {
        int count;
        BOOL accepted;
        int after;
    };
    for (const Case c : {Case{100, FALSE, 3}, Case{-1, FALSE, 3}, Case{99, TRUE, 99}, Case{0, TRUE, 0}}) {
        EXPECT_EQ(doc.SetCalcChannelCount(c.count), c.accepted) << c.count;
        EXPECT_EQ(doc.GetCalcChannelCount(), c.after) << c.count;
    }
}

// Slots 100 and -1 read as no channel: type kCalcNone, KY 0 and an empty name. Record get and set
// are refused, as are null records. Writes to these slots must leave every real slot equal to its
// earlier copy.
TEST_F(TavikDocServicesTest, CalculatedChannelsOutsideTheTableAreNone) {
    Open();
    EXPECT_EQ(doc.GetCalcChannelType(100), kCalcNone);
    EXPECT_EQ(doc.GetCalcChannelType(-1), kCalcNone);
    EXPECT_EQ(doc.GetCalcChannelKY(100), 0);
    EXPECT_EQ(doc.GetCalcChannelName(100), "");
    CalcChannelRecord record{};
    EXPECT_FALSE(doc.GetCalcChannelRecord(100, &record));
    EXPECT_FALSE(doc.GetCalcChannelRecord(0, nullptr));
    EXPECT_FALSE(doc.SetCalcChannelRecord(100, &record));
    EXPECT_FALSE(doc.SetCalcChannelRecord(0, nullptr));
    EXPECT_FALSE(doc.SetCalcChannelSession(100, nullptr));

    std::vector<CCalcChannel> before;
    for (int i = 0; i < kCalcChannelSlots; ++i)
        before.push_back(doc.CalcChannel(i));
#define TAVIK_TEST_OUTSIDE_SETTER(ChannelType, RecordType, Name)                                             \
    doc.SetCalcChannel##Name(100, SampleValue<ChannelType>(5));                                              \
    doc.SetCalcChannel##Name(-1, SampleValue<ChannelType>(5));
    TAVIK_CALC_CHANNEL_FIELDS(TAVIK_TEST_OUTSIDE_SETTER)
#undef TAVIK_TEST_OUTSIDE_SETTER
    for (int i = 0; i < kCalcChannelSlots; ++i)
        EXPECT_TRUE(SameDefinition(doc.CalcChannel(i), before[static_cast<std::size_t>(i)])) << i;
}

// Slots 0 and 99 draw their values from n based at 0 and 99000, so the two slots never share a
// value, and slot 50 must stay untouched. The record of slot 99 is then copied into slot 50.
TEST_F(TavikDocServicesTest, EveryCalculatedChannelFieldGoesToItsOwnChannelAndBack) {
    Open();
    const CCalcChannel untouched = doc.CalcChannel(50);
    for (const int index : {0, 99}) {
        int n = 1000 * index;
#define TAVIK_TEST_SET_FIELD(ChannelType, RecordType, Name)                                                  \
    doc.SetCalcChannel##Name(index, SampleValue<ChannelType>(++n));
        TAVIK_CALC_CHANNEL_FIELDS(TAVIK_TEST_SET_FIELD)
#undef TAVIK_TEST_SET_FIELD
        n = 1000 * index;
#define TAVIK_TEST_GET_FIELD(ChannelType, RecordType, Name)                                                  \
    ++n;                                                                                                     \
    EXPECT_EQ(doc.GetCalcChannel##Name(index), SampleValue<ChannelType>(n)) << #Name << " " << index;        \
    EXPECT_EQ(doc.CalcChannel(index).Get##Name(), SampleValue<ChannelType>(n)) << #Name << " " << index;
        TAVIK_CALC_CHANNEL_FIELDS(TAVIK_TEST_GET_FIELD)
#undef TAVIK_TEST_GET_FIELD
    }
    EXPECT_TRUE(SameDefinition(doc.CalcChannel(50), untouched));

    CalcChannelRecord record{};
    ASSERT_TRUE(doc.GetCalcChannelRecord(99, &record));
    EXPECT_EQ(record.Type, doc.GetCalcChannelType(99));
    EXPECT_EQ(ReadTextField(record.Unit), doc.GetCalcChannelUnit(99));
    ASSERT_TRUE(doc.SetCalcChannelRecord(50, &record));
    EXPECT_EQ(doc.GetCalcChannelRPowerBaseFrequency(50), doc.GetCalcChannelRPowerBaseFrequency(99));

    // Detaching slot 50 must not touch its neighbours. Slot 49 still holds the document's session.
    ASSERT_TRUE(doc.SetCalcChannelSession(50, nullptr));
    EXPECT_EQ(doc.CalcChannel(50).GetSession(), nullptr);
    EXPECT_EQ(doc.CalcChannel(49).GetSession(), doc.GetSession());
    EXPECT_EQ(log.Take(), kNothing);
}

// Each print option must round-trip through its getter and the whole options struct. Legend slots
// 0 and 95 accept a value. Slots 96 and -1 are ignored and read back as 0, so the legend array is
// unchanged, and no print change logs any event.
TEST_F(TavikDocServicesTest, PrintOptionsRoundTripAndTheLegendKeepsToItsChannels) {
    Open();
    int n = 0;
#define TAVIK_TEST_PRINT_OPTION(Type, Name)                                                                  \
    doc.SetPrint##Name(SampleValue<Type>(++n));                                                              \
    EXPECT_EQ(doc.GetPrint##Name(), SampleValue<Type>(n)) << #Name;                                          \
    EXPECT_EQ(doc.GetPrintOptions().Name, SampleValue<Type>(n)) << #Name;
    TAVIK_DOC_PRINT_OPTIONS(TAVIK_TEST_PRINT_OPTION)
#undef TAVIK_TEST_PRINT_OPTION

    for (const int channel : {0, 95}) {
        doc.SetPrintLegendChannel(channel, channel + 1);
        EXPECT_EQ(doc.GetPrintLegendChannel(channel), channel + 1);
    }
    const auto legend = doc.GetPrintOptions().LegendChannel;
    for (const int channel : {96, -1}) {
        doc.SetPrintLegendChannel(channel, 1);
        EXPECT_EQ(doc.GetPrintLegendChannel(channel), 0) << channel;
    }
    EXPECT_EQ(doc.GetPrintOptions().LegendChannel, legend);
    EXPECT_EQ(log.Take(), kNothing);
}

} // namespace
