/*
 * Tests CLabel, which holds per-channel bindings, y values and hit boxes, plus a flag box and a
 * session pointer. FilledLabel gives every channel its own values, so a write that strays into a
 * neighbouring slot would show. SampleRecord builds a LabelRecord whose fields all differ from
 * those values. The tests check four things: channel numbers outside 0..kLabelChannels-1 are
 * ignored on write and read as zero; Assign and CopyTo move only the record's fields; a fresh
 * label copies out as an empty record; and hit tests treat boxes as half-open.
 */
#include "session/document/Label.h"

#include "session/samples/SessionData.h"

#include <gtest/gtest.h>

namespace {

// Each box is 30 wide and 15 high with its corner at (channel, 2*channel), so channel 3 gives {3,
// 6, 33, 21} and no two channels share a box.
CRect BoxOf(int channel) {
    return {channel, 2 * channel, channel + 30, 2 * channel + 15};
}

// A label whose every channel holds its own binding, y and box.
CLabel FilledLabel() {
    CLabel label;
    for (int c = 0; c < kLabelChannels; ++c) {
        // A binding of c+1 is never zero, so a zero read back can only mean an ignored slot.
        label.SetChannel(c, c + 1);
        label.SetValueY(c, c + 0.5);
        label.SetValueRect(c, BoxOf(c));
    }
    // Negative, inverted coordinates match nothing a test writes, so any overwrite of the flag box
    // is detected.
    label.SetFlagRect({-1, -2, -3, -4});
    return label;
}

TEST(LabelTest, ChannelNumbersOutsideTheTableAreIgnoredAndReadAsNothing) {
    CLabel label = FilledLabel();
    // -1 lies just before the first slot and kLabelChannels just past the last, the two writes
    // most likely to land in neighbouring storage.
    for (int outside : {-1, kLabelChannels}) {
        SCOPED_TRACE(outside);
        label.SetChannel(outside, 77);
        label.SetValueY(outside, 77.5);
        label.SetValueRect(outside, {0, 0, 500, 500});
        EXPECT_EQ(label.GetChannel(outside), 0);
        EXPECT_EQ(label.GetValueY(outside), 0.0);
        EXPECT_EQ(label.GetValueRect(outside), CRect{});
        // Even right after a box containing (1, 1) was written for it, an outside channel never
        // reports a hit.
        EXPECT_EQ(label.HitTestValue(outside, {1, 1}), FALSE);
    }
    // The neighbours in memory of the first and last slots are the other tables and the flag.
    EXPECT_EQ(label.GetFlagRect(), (CRect{-1, -2, -3, -4}));
    // Every in-range slot must still hold FilledLabel's values after the outside writes.
    for (int c = 0; c < kLabelChannels; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(label.GetChannel(c), c + 1);
        EXPECT_EQ(label.GetValueY(c), c + 0.5);
        EXPECT_EQ(label.GetValueRect(c), BoxOf(c));
    }
}

LabelRecord SampleRecord() {
    LabelRecord record;
    record.Name = "Пуск 1";
    record.Position = 1234.75;
    record.Color = RGB(10, 20, 30);
    for (int c = 0; c < kLabelChannels; ++c) {
        // c % 3 repeats the bindings 0, 1, 2 and 300 - c gives each y its own value, all unlike
        // FilledLabel's.
        record.Channel[c] = c % 3;
        record.ValueY[c] = 300.0 - c;
    }
    return record;
}

TEST(LabelTest, AssignAndCopyToMoveTheEditableFieldsButNotTheSessionOrTheBoxes) {
    // An empty session is enough, since only its address is compared.
    CSessionData session(0, nullptr, 0, nullptr, 0);
    CLabel label = FilledLabel();
    label.SetSession(&session);
    const LabelRecord record = SampleRecord();

    // Assign replaces name, position, colour, bindings and y values, but the boxes and flag set by
    // FilledLabel survive it.
    ASSERT_EQ(label.Assign(&record), TRUE);
    EXPECT_EQ(label.GetName(), record.Name);
    EXPECT_EQ(label.GetPosition(), record.Position);
    EXPECT_EQ(label.GetColor(), record.Color);
    for (int c = 0; c < kLabelChannels; ++c) {
        EXPECT_EQ(label.GetChannel(c), record.Channel[c]);
        EXPECT_EQ(label.GetValueY(c), record.ValueY[c]);
        EXPECT_EQ(label.GetValueRect(c), BoxOf(c));
    }
    EXPECT_EQ(label.GetSession(), &session);
    EXPECT_EQ(label.GetFlagRect(), (CRect{-1, -2, -3, -4}));

    // A stale name and 9 in every slot make sure CopyTo overwrites each field rather than leaving
    // the target's values.
    LabelRecord copy;
    copy.Name = "stale";
    copy.Channel.fill(9);
    copy.ValueY.fill(9);
    ASSERT_EQ(label.CopyTo(&copy), TRUE);
    EXPECT_TRUE(copy == record);

    // A null record in either direction returns FALSE and leaves the label's name unchanged.
    EXPECT_EQ(label.Assign(nullptr), FALSE);
    EXPECT_EQ(label.CopyTo(nullptr), FALSE);
    EXPECT_EQ(label.GetName(), record.Name);
}

TEST(LabelTest, NewLabelIsTheEmptyLabel) {
    const CLabel label;
    LabelRecord copy = SampleRecord();
    ASSERT_EQ(label.CopyTo(&copy), TRUE);
    // A default label copies out equal to a default record, overwriting every field that
    // SampleRecord filled.
    EXPECT_TRUE(copy == LabelRecord{});
    EXPECT_EQ(label.GetSession(), nullptr);
    EXPECT_EQ(label.GetFlagRect(), CRect{});
    EXPECT_EQ(label.GetValueRect(0), CRect{});
    EXPECT_EQ(label.HitTestFlag({0, 0}), FALSE);
}

TEST(LabelTest, HitTestsIncludeTheLeftAndTopEdgesOnly) {
    // The flag and the box are both 16 wide and 10 high, so the same offsets test both.
    const CRect flag{10, 20, 26, 30};
    const CRect box{100, 200, 116, 210};
    CLabel label;
    label.SetFlagRect(flag);
    label.SetValueRect(kLabelChannels - 1, box);

    // (0,0) and (15,9) are the inside corners and hit; x 16 or y 10 is the right or bottom edge
    // and misses, as does -1 on the left or top.
    const struct {
        int dx, dy;
        BOOL hit;
    } cases[] = {
        {0, 0, TRUE},   {15, 9, TRUE},   {8, 5, TRUE},   {16, 0, FALSE},
        {0, 10, FALSE}, {16, 10, FALSE}, {-1, 5, FALSE}, {8, -1, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        EXPECT_EQ(label.HitTestFlag({flag.left + c.dx, flag.top + c.dy}), c.hit);
        EXPECT_EQ(label.HitTestValue(kLabelChannels - 1, {box.left + c.dx, box.top + c.dy}), c.hit);
        // The boxes of other channels are their own.
        EXPECT_EQ(label.HitTestValue(kLabelChannels - 2, {box.left + c.dx, box.top + c.dy}), FALSE);
    }
}

} // namespace
