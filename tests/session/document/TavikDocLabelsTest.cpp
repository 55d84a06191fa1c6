/*
 * Tests the label functions of CTavikDoc: adding, naming, moving, dragging, deleting and editing
 * labels, and moving the view to them. The fixture writes and opens a 10000-sample pair with a
 * chosen view and empties the event log, so each log.Take sees only what the step under test
 * announced. RecordingLabelDialogs is installed in place of the dialogs; it records each call and
 * applies a planned edit and answer. A step is expected to announce either nothing or an
 * announcement followed by a repaint.
 */
#include "session/document/DocumentDialogs.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"

#include "tests/support/EventLog.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::EventLog;
using testsupport::Events;
using testsupport::kAnnounceThenRepaint;
using testsupport::kNothing;

// This is the recording's length, so the last position a label can take is kSamples - 1.
constexpr std::int64_t kSamples = 10000;
// The plot a view would hand over: 300 pixels wide.
constexpr int kLeft = 10, kTop = 20, kRight = 310, kBottom = 320;

// Stands in for the label dialogs: records what each was given; the properties dialog makes the planned
// edits in its records and then answers OK or Cancel as planned.
class RecordingLabelDialogs : public DocumentDialogs {
public:
    RecordingLabelDialogs() { InstallDocumentDialogs(this); }
    ~RecordingLabelDialogs() override { InstallDocumentDialogs(nullptr); }

    bool ChooseSessionToOpen(const std::string&, std::string*) override { return false; }
    // The index and a copy of the records are taken before the edit changes them, so the test can
    // compare what the document handed over.
    bool EditLabelRecords(LabelRecord* records, int count, int index) override {
        calls.push_back("edit " + std::to_string(index));
        handed.assign(records, records + count);
        for (int i = 0; i < count; ++i)
            edit(records[i]);
        return accept;
    }
    void ChooseLabelsToDelete(CTavikDoc& document) override {
        calls.push_back("delete");
        documents.push_back(&document);
    }
    void ChooseLabelToGoTo(CTavikDoc& document) override {
        calls.push_back("go to");
        documents.push_back(&document);
    }

    // By default the edit changes nothing and the answer is Cancel.
    std::function<void(LabelRecord&)> edit = [](LabelRecord&) {};
    bool accept = false;
    std::vector<std::string> calls;
    std::vector<LabelRecord> handed;
    std::vector<CTavikDoc*> documents;
};

class TavikDocLabelsTest : public testing::Test {
protected:
    // 2 analog and 3 digital channels over kSamples samples, the view on first .. last.
    void Open(double first = 2000, double last = 3000) {
        const std::string path = dir.File("s.gv");
        testsupport::SessionPairRecipe recipe;
        recipe.sampleCount = kSamples;
        testsupport::WriteSessionPair(path, recipe);
        doc.OpenSession(path);
        ASSERT_TRUE(doc.HasSession());
        doc.GetSession()->SetViewRange(first, last);
        // Opening and setting the view log events; taking them here leaves the log empty for the
        // test.
        log.Take();
    }
    // Labels at the positions, added through the document and then moved there.
    void AddLabelsAt(const std::vector<double>& positions) {
        for (const double position : positions) {
            // Each label is added at the plot's left edge, y 100, and then moved, because the
            // position AddLabel gives depends on the view.
            doc.AddLabel(kLeft, kTop, kRight, kBottom, kLeft, 100);
            doc.SetLabelPosition(doc.GetLabelCount() - 1, position);
        }
        log.Take();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < doc.GetLabelCount(); ++i)
            names.push_back(doc.GetLabelName(i));
        return names;
    }

    testsupport::TempDir dir;
    EventLog log;
    CTavikDoc doc;
};

TEST_F(TavikDocLabelsTest, TheFirstLabelIsWhiteWithABoxForEveryChannelAndTheNextCopiesIt) {
    Open(2000, 3000);
    // x is 150 pixels into a 300-pixel plot showing 2000..3000, so the label lands at 2000 + 150 *
    // 1000 / 300 = 2500.
    doc.AddLabel(kLeft, kTop, kRight, kBottom, kLeft + 150, 120);
    EXPECT_EQ(log.Take(), kAnnounceThenRepaint);
    ASSERT_EQ(doc.GetLabelCount(), 1);
    EXPECT_EQ(doc.GetLabelName(0), "L0");
    EXPECT_EQ(doc.GetLabelColor(0), RGB(255, 255, 255));
    EXPECT_DOUBLE_EQ(doc.GetLabelPosition(0), 2500);
    for (int channel = 0; channel < kLabelChannels; ++channel) {
        // With 2 analog and 3 digital channels, channels 0, 1, 32, 33 and 34 are bound and take
        // the click's y of 120; all other channels read 0.
        const bool bound = channel == 0 || channel == 1 || channel == 32 || channel == 33 || channel == 34;
        EXPECT_EQ(doc.GetLabelChannel(0, channel), bound ? 1 : 0) << channel;
        EXPECT_EQ(doc.GetLabelValueY(0, channel), bound ? 120 : 0) << channel;
    }

    doc.SetLabelColor(0, RGB(1, 2, 3));
    doc.SetLabelChannel(0, 33, 0);
    doc.SetLabelValueY(0, 32, 77);
    doc.SetLabelPosition(0, 10);
    // The second label copies the first one's edited colour, bindings and y values, but gets its
    // own name and the click position 2000 + 30 * 1000 / 300 = 2100.
    doc.AddLabel(kLeft, kTop, kRight, kBottom, kLeft + 30, 250);
    LabelRecord first;
    LabelRecord second;
    ASSERT_TRUE(doc.GetLabel(0, &first));
    ASSERT_TRUE(doc.GetLabel(1, &second));
    EXPECT_EQ(second.Name, "L1");
    EXPECT_DOUBLE_EQ(second.Position, 2100);
    EXPECT_EQ(second.Color, first.Color);
    EXPECT_EQ(second.Channel, first.Channel);
    EXPECT_EQ(second.ValueY, first.ValueY);
}

TEST_F(TavikDocLabelsTest, AFullTableTakesNoLabelAndNamesAreNotRenumberedAfterADeletion) {
    Open();
    // This fills every one of the kLabelSlots slots; a further AddLabel changes nothing and
    // announces nothing.
    AddLabelsAt(std::vector<double>(kLabelSlots, 2500.0));
    ASSERT_EQ(doc.GetLabelCount(), kLabelSlots);
    doc.AddLabel(kLeft, kTop, kRight, kBottom, kLeft, 100);
    EXPECT_EQ(doc.GetLabelCount(), kLabelSlots);
    EXPECT_EQ(log.Take(), kNothing);

    doc.DeleteLabel(0);
    EXPECT_EQ(log.Take(), kAnnounceThenRepaint);
    // After L0 is deleted, L1..L99 move down one slot; the new label takes its name from its index
    // 99, so two labels end up named L99.
    doc.AddLabel(kLeft, kTop, kRight, kBottom, kLeft, 100);
    EXPECT_EQ(doc.GetLabelName(98), "L99");
    EXPECT_EQ(doc.GetLabelName(99), "L99");
}

TEST_F(TavikDocLabelsTest, DeletingMovesTheLaterLabelsDownWithTheirNames) {
    Open();
    AddLabelsAt({2100, 2200, 2300});
    doc.DeleteLabel(0);
    EXPECT_EQ(log.Take(), kAnnounceThenRepaint);
    EXPECT_EQ(Names(), (std::vector<std::string>{"L1", "L2"}));
    EXPECT_DOUBLE_EQ(doc.GetLabelPosition(0), 2200);
    EXPECT_DOUBLE_EQ(doc.GetLabelPosition(1), 2300);

    // 2 is one past the last remaining label; neither it, -1 nor 99 deletes anything or announces.
    for (const int outside : {2, -1, 99}) {
        doc.DeleteLabel(outside);
        EXPECT_EQ(log.Take(), kNothing) << outside;
    }
    doc.DeleteAllLabels();
    EXPECT_EQ(log.Take(), kAnnounceThenRepaint);
    EXPECT_EQ(doc.GetLabelCount(), 0);
    LabelRecord record;
    // GetLabel still succeeds for index 0 with no labels left and gives an empty record.
    ASSERT_TRUE(doc.GetLabel(0, &record));
    EXPECT_EQ(record, LabelRecord{});
}

TEST_F(TavikDocLabelsTest, DraggingStopsAtTheEndsOfTheRecording) {
    Open(2000, 3000);
    AddLabelsAt({2500});
    // 300 pixels show 1000 samples.
    doc.DragLabel(0, kLeft, kTop, kRight, kBottom, {100, 0}, {130, 50});
    EXPECT_EQ(log.Take(), kAnnounceThenRepaint);
    EXPECT_DOUBLE_EQ(doc.GetLabelPosition(0), 2600);
    // A drag far past either end is cut to sample 0 or to kSamples - 1.
    doc.DragLabel(0, kLeft, kTop, kRight, kBottom, {0, 0}, {10000, 0});
    EXPECT_DOUBLE_EQ(doc.GetLabelPosition(0), kSamples - 1);
    doc.DragLabel(0, kLeft, kTop, kRight, kBottom, {10000, 0}, {-10000, 0});
    EXPECT_DOUBLE_EQ(doc.GetLabelPosition(0), 0);

    // Only channel 33's y moves, by the vertical difference 25 - 40 = -15, so it goes from 100 to
    // 85; the x difference and channel 32 are untouched.
    doc.DragLabelValue(0, 33, {5, 40}, {500, 25});
    EXPECT_EQ(doc.GetLabelValueY(0, 33), 100 - 15);
    EXPECT_EQ(doc.GetLabelValueY(0, 32), 100);
}

TEST_F(TavikDocLabelsTest, GoingToALabelCentresTheViewAndCutsItAtTheStart) {
    Open(2000, 3000);
    AddLabelsAt({10, 5000});
    // Centring the 1000-sample view on 10 gives -490..510, which is cut at the start to 0..510.
    doc.GoToLabel(0);
    EXPECT_EQ(log.Take(), kAnnounceThenRepaint);
    EXPECT_EQ(doc.GetViewStart(), 0);
    EXPECT_EQ(doc.GetViewEnd(), 510);
    // Index 2 is past the two labels, so the view does not move and nothing is announced.
    doc.GoToLabel(2);
    EXPECT_EQ(log.Take(), kNothing);
}

// The previous and next label follow the order the labels were added in; without one in view, the nearest
// outside it.
TEST_F(TavikDocLabelsTest, PreviousAndNextLabel) {
    struct Case {
        std::string name;
        std::vector<double> positions;
        double first, last;
        bool next;
        std::optional<std::pair<double, double>> range; // none: the view stays
    };
    // Each expected range keeps the view's width, is centred on the chosen label and is cut at 0.
    // For example, label 100 in a 2000-wide view gives -900..1100, which becomes 0..1100.
    const std::vector<Case> cases = {
        {"next from the label in view", {100, 5000}, 0, 1000, true, {{4500, 5500}}},
        {"the first label has no predecessor", {100, 5000}, 0, 1000, false, {}},
        {"previous of the second in view", {100, 5000}, 4000, 6000, false, {{0, 1100}}},
        {"the last label has no successor", {100, 5000}, 4000, 6000, true, {}},
        {"by index, not by position", {100, 5000, 3000}, 2500, 3500, false, {{4500, 5500}}},
        {"the nearest before the view", {1000, 3000, 5000}, 6000, 7000, false, {{4500, 5500}}},
        {"only label 0 before the view", {1000}, 6000, 7000, false, {{500, 1500}}},
        {"the nearest after the view", {9000, 6000, 8000}, 1000, 2000, true, {{5500, 6500}}},
        {"only the last label after the view", {8000}, 1000, 2000, true, {{7500, 8500}}},
        {"nothing before the view", {8000}, 1000, 2000, false, {}},
        {"nothing after the view", {1000}, 6000, 7000, true, {}},
    };
    for (const Case& c : cases) {
        Open(c.first, c.last);
        AddLabelsAt(c.positions);
        if (c.next)
            doc.GoToNextLabel();
        else
            doc.GoToPrevLabel();
        // The command announces and repaints even in the cases where the view stays.
        EXPECT_EQ(log.Take(), kAnnounceThenRepaint) << c.name;
        // A case without a range expects the view to remain first..last.
        const auto expected = c.range.value_or(std::pair{c.first, c.last});
        EXPECT_EQ(doc.GetViewStart(), expected.first) << c.name;
        EXPECT_EQ(doc.GetViewEnd(), expected.second) << c.name;
    }
}

TEST_F(TavikDocLabelsTest, WithoutASessionOnlyDraggingAndDeletingAct) {
    struct Case {
        std::string name;
        std::function<void()> run;
        Events events;
    };
    LabelRecord record;
    record.Name = "x";
    // Without a session, only the two drags and DeleteAllLabels announce and repaint, even with no
    // label present. Every other call is silent, and no call creates a label or opens a dialog.
    const std::vector<Case> cases = {
        {"AddLabel", [&] { doc.AddLabel(kLeft, kTop, kRight, kBottom, 50, 50); }, kNothing},
        {"SetLabelCount", [&] { doc.SetLabelCount(3); }, kNothing},
        {"SetLabel", [&] { EXPECT_FALSE(doc.SetLabel(0, &record)); }, kNothing},
        {"SetLabelName", [&] { doc.SetLabelName(0, "x"); }, kNothing},
        {"EditLabels", [&] { doc.EditLabels(0); }, kNothing},
        {"GoToLabel", [&] { doc.GoToLabel(0); }, kNothing},
        {"GoToPrevLabel", [&] { doc.GoToPrevLabel(); }, kNothing},
        {"GoToNextLabel", [&] { doc.GoToNextLabel(); }, kNothing},
        {"DeleteLabel", [&] { doc.DeleteLabel(0); }, kNothing}, // no label to delete
        {"DragLabel",
         [&] {
             doc.DragLabel(0, kLeft, kTop, kRight, kBottom, {0, 0}, {9, 9});
         },
         kAnnounceThenRepaint},
        {"DragLabelValue",
         [&] {
             doc.DragLabelValue(0, 0, {0, 0}, {9, 9});
         },
         kAnnounceThenRepaint},
        {"DeleteAllLabels", [&] { doc.DeleteAllLabels(); }, kAnnounceThenRepaint},
    };
    RecordingLabelDialogs dialogs;
    // Clears the log so that each case sees only its own events.
    log.Take();
    for (const Case& c : cases) {
        c.run();
        EXPECT_EQ(log.Take(), c.events) << c.name;
        EXPECT_EQ(doc.GetLabelCount(), 0) << c.name;
        // Reading the name at an index with no label is allowed and gives an empty name.
        EXPECT_EQ(doc.GetLabelName(0), "") << c.name;
    }
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(TavikDocLabelsTest, LabelCommandsNeedASessionAndALabel) {
    RecordingLabelDialogs dialogs;
    const UINT commands[] = {ID_LABEL_PROPERTIES, ID_DELETE_LABELS, ID_GO_TO_LABEL};
    // Each command is checked as disabled and, when sent anyway, as doing nothing.
    const auto runAll = [&] {
        for (const UINT id : commands) {
            EXPECT_FALSE(IsCommandEnabled(doc, id)) << id;
            doc.SendMessage(WM_COMMAND, id);
        }
    };
    // This runs once without a session and once with a session but no label, and both runs must
    // stay silent.
    runAll();
    Open();
    runAll();
    EXPECT_EQ(log.Take(), kNothing);
    EXPECT_TRUE(dialogs.calls.empty());

    AddLabelsAt({2500});
    // A single label is enough to enable all three commands.
    for (const UINT id : commands)
        EXPECT_TRUE(IsCommandEnabled(doc, id)) << id;
}

TEST_F(TavikDocLabelsTest, DeleteAndGoToOpenTheirDialogsOnTheDocumentThenAnnounceAndRepaint) {
    RecordingLabelDialogs dialogs;
    Open();
    AddLabelsAt({2500});
    // After each dialog returns, the document announces and repaints, even though the recording
    // dialog changed nothing.
    doc.SendMessage(WM_COMMAND, ID_DELETE_LABELS);
    EXPECT_EQ(log.Take(), kAnnounceThenRepaint);
    doc.SendMessage(WM_COMMAND, ID_GO_TO_LABEL);
    EXPECT_EQ(log.Take(), kAnnounceThenRepaint);
    EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"delete", "go to"}));
    EXPECT_EQ(dialogs.documents, (std::vector<CTavikDoc*>{&doc, &doc}));
}

TEST_F(TavikDocLabelsTest, PropertiesHandOverEveryLabelAndCopyBackOnlyOnOk) {
    RecordingLabelDialogs dialogs;
    Open();
    AddLabelsAt({2100, 2200, 2300});
    // Labels as they were before any dialog, to compare with what the dialog is handed and what
    // the document keeps after Cancel.
    std::vector<LabelRecord> before(3);
    for (int i = 0; i < 3; ++i)
        doc.GetLabel(i, &before[static_cast<std::size_t>(i)]);

    // The edit changes the name, colour and channel-40 binding of every record, but not its
    // position.
    dialogs.edit = [](LabelRecord& record) {
        record.Name += "!";
        record.Color = RGB(0, 128, 0);
        record.Channel[40] = 1;
    };
    // Cancelled: what the dialog changed in its copies stays there.
    doc.SendMessage(WM_COMMAND, ID_LABEL_PROPERTIES);
    // Cancel still announces and repaints.
    EXPECT_EQ(log.Take(), kAnnounceThenRepaint);
    EXPECT_EQ(dialogs.calls, std::vector<std::string>{"edit 0"});
    EXPECT_TRUE(dialogs.handed == before) << "every label, in order";
    EXPECT_EQ(Names(), (std::vector<std::string>{"L0", "L1", "L2"}));
    for (int i = 0; i < 3; ++i) {
        LabelRecord now;
        doc.GetLabel(i, &now);
        EXPECT_EQ(now, before[static_cast<std::size_t>(i)]) << i;
    }

    dialogs.accept = true;
    doc.SendMessage(WM_COMMAND, ID_LABEL_PROPERTIES);
    EXPECT_EQ(log.Take(), kAnnounceThenRepaint);
    // On OK every record is copied back: names gain "!", colour and channel 40 change, and
    // positions stay.
    EXPECT_EQ(Names(), (std::vector<std::string>{"L0!", "L1!", "L2!"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(doc.GetLabelColor(i), RGB(0, 128, 0)) << i;
        EXPECT_EQ(doc.GetLabelChannel(i, 40), 1) << i;
        EXPECT_DOUBLE_EQ(doc.GetLabelPosition(i), before[static_cast<std::size_t>(i)].Position) << i;
    }

    // EditLabels passes its index to the dialog; index 3 is past the three labels, so no dialog
    // opens and the last call stays "edit 2".
    doc.EditLabels(2);
    EXPECT_EQ(dialogs.calls.back(), "edit 2");
    doc.EditLabels(3);
    EXPECT_EQ(dialogs.calls.back(), "edit 2");
}

} // namespace
