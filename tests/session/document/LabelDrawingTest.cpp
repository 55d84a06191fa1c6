/*
 * Tests how a label draws its line, flag and value boxes onto a recording surface, and where it
 * can be hit afterwards. SetUp writes a session of 10000 samples in which only digital channel 0
 * is set, opens it in a document and binds a label to that session. Each test then calls the
 * label's draw methods with a plot rectangle and a view range, and compares the recorded calls,
 * the stored flag and value rectangles and the hit tests. Segments reduces a recording to its
 * lines with their pen colours, so that order and colour can be checked in one comparison.
 */
#include "session/document/Label.h"

#include "platform/core/SystemColors.h"
#include "platform/core/TextFormat.h"
#include "session/document/TavikDoc.h"
#include "tests/support/EventLog.h"
#include "tests/support/RecordingDC.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

using testsupport::DrawCall;
using testsupport::RecordingDC;

// The surface's background colour; value-box text is expected to be drawn on it, unchanged.
constexpr COLORREF kViewColor = RGB(0, 0, 40);
// The plot shows samples 0 .. 1000 on 1000 pixels, so a label's x is its position.
constexpr int kLeft = 0, kTop = 40, kRight = 1000, kBottom = 300;
constexpr double kFirst = 0, kLast = 1000;

// The segments drawn, as from and to points with their pen's colour, in order.
struct Segment {
    CPoint from, to;
    COLORREF color;
    // The defaulted equality lets whole expected vectors of segments be compared with a single
    // EXPECT_EQ.
    friend bool operator==(const Segment&, const Segment&) = default;
};

// Keeps only the LineTo calls, each with the start and end points the recording surface stored for
// it; polygons, text and moves are dropped.
std::vector<Segment> Segments(const RecordingDC& dc) {
    std::vector<Segment> segments;
    for (const DrawCall& call : dc.CallsOf(DrawCall::LineTo))
        segments.push_back({call.points[0], call.points[1], call.pen.GetColor()});
    return segments;
}

class LabelDrawingTest : public testing::Test {
protected:
    void SetUp() override {
        // Set first, because the flag's expected face and shadow colours are read back through
        // GetSysColor.
        SetSystemColors(DefaultSystemColors());
        const std::string path = dir.File("s.gv");
        testsupport::SessionPairRecipe recipe;
        recipe.sampleCount = 10000;
        // Digital channel 0 is 1 at every sample and every other digital channel is 0, which the
        // locale test reads back as D0 and D1.
        recipe.bit = [](int digitalChannel, std::int64_t) { return digitalChannel == 0; };
        testsupport::WriteSessionPair(path, recipe);
        doc.OpenSession(path);
        // An assertion in SetUp stops the test here if the session did not open, before the label
        // is bound to it.
        ASSERT_TRUE(doc.HasSession());
        label.SetSession(doc.GetSession());
        label.SetColor(RGB(10, 200, 30));
        dc.SetBkColor(kViewColor);
    }

    testsupport::TempDir dir;
    testsupport::EventLog log;
    CTavikDoc doc;
    CLabel label;
    RecordingDC dc;
};

TEST_F(LabelDrawingTest, TheFlagStandsOnTheBottomEdgeAtTheCutXAndIsHitWhereItWasDrawn) {
    // With one pixel per sample this lies at pixel 200.7, which is cut to 200 rather than rounded
    // to 201, so every expected shape is centred on x 200.
    label.SetPosition(200.7);
    label.DrawFlag(&dc, kLeft, kTop, kRight, kBottom, kFirst, kLast, FALSE, FALSE);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF white = RGB(255, 255, 255);

    const std::vector<DrawCall> polygons = dc.CallsOf(DrawCall::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    // A triangle whose base lies on the bottom edge from x-9 to x+9, with its apex 12 pixels
    // above.
    EXPECT_EQ(polygons[0].points, (std::vector<CPoint>{{191, 300}, {209, 300}, {200, 288}}));
    EXPECT_EQ(polygons[0].brush.GetColor(), face);
    // The bevel, in drawing order: light and shadow edges, then a black base line at y 299 and a
    // shadow line at y 298.
    EXPECT_EQ(Segments(dc), (std::vector<Segment>{
                                {{192, 300}, {200, 290}, white},
                                {{200, 290}, {208, 300}, shadow},
                                {{193, 300}, {200, 291}, white},
                                {{200, 291}, {207, 300}, white},
                                {{191, 299}, {209, 299}, RGB(0, 0, 0)},
                                {{192, 298}, {208, 298}, shadow},
                            }));

    // The hit rectangle is the inner triangle's bounds: its top-left corner is hit, but a point on
    // its right edge is not.
    EXPECT_EQ(label.GetFlagRect(), (CRect{192, 290, 208, 300}));
    EXPECT_TRUE(label.HitTestFlag({192, 290}));
    EXPECT_FALSE(label.HitTestFlag({208, 295}));
}

TEST_F(LabelDrawingTest, ALabelIsDrawnWithinATenthOfTheSpanBesideTheViewOrWhenDrawnAnyway) {
    // The span is 1000, so a tenth is 100: 950 and 2050 lie within it on either side of the view
    // and are drawn, while 850 and 2150 lie beyond it and are drawn only with drawAnyway.
    struct Case {
        double position;
        BOOL drawAnyway;
        bool drawn;
    };
    // The view 1000 .. 2000 on 1000 pixels.
    const Case cases[] = {
        {950, FALSE, true},   {850, FALSE, false}, {850, TRUE, true},   {2050, FALSE, true},
        {2150, FALSE, false}, {2150, TRUE, true},  {1500, FALSE, true},
    };
    for (const Case& c : cases) {
        label.SetPosition(c.position);
        // Cleared so that a rectangle left by the previous case cannot count as drawn in this one.
        label.SetFlagRect({});
        dc.Clear();
        label.DrawLine(&dc, kLeft, kTop, kRight, kBottom, 1000, 2000, c.drawAnyway, FALSE);
        label.DrawFlag(&dc, kLeft, kTop, kRight, kBottom, 1000, 2000, c.drawAnyway, FALSE);
        EXPECT_EQ(!dc.Calls().empty(), c.drawn) << c.position << " " << c.drawAnyway;
        EXPECT_EQ(!label.GetFlagRect().IsRectEmpty(), c.drawn) << c.position << " " << c.drawAnyway;
        if (c.drawn) {
            // The line sits at the pixel offset from the view's start, even outside the plot: 950
            // gives x -50.
            const int x = static_cast<int>(c.position - 1000);
            EXPECT_EQ(Segments(dc).front(), (Segment{{x, kBottom}, {x, kTop}, RGB(10, 200, 30)}));
        }
    }
}

TEST_F(LabelDrawingTest, AValueBoxShowsTheChannelAtTheLabelAndIsAsWideAsItsText) {
    label.SetPosition(400);
    label.SetChannel(1, 1);
    // The fractional y is cut as well, to 150, as the expected text point shows.
    label.SetValueY(1, 150.6);
    label.DrawValueBoxes(&dc, kLeft, kTop, kRight, kBottom, kFirst, kLast, FALSE, FALSE);

    const std::vector<DrawCall> texts = dc.CallsOf(DrawCall::Text);
    ASSERT_EQ(texts.size(), 1u);
    // The text is the channel's calibrated value at the label's position, formatted with four
    // decimals after its name.
    const std::string expected = FormatCText("A1: %0.4f", doc.GetChannelValue(1, 400));
    EXPECT_EQ(texts[0].text, expected);
    EXPECT_EQ(texts[0].points[0], (CPoint{400, 150}));
    const TextStyle& style = texts[0].textStyle;
    EXPECT_EQ(style.align, TA_BOTTOM | TA_CENTER);
    EXPECT_EQ(style.font.GetHeight(), 15);
    EXPECT_EQ(style.font.GetWeight(), FW_NORMAL);
    EXPECT_EQ(style.font.GetFace(), "Times New Roman");
    EXPECT_EQ(style.textColor, doc.GetChannelColor(1));
    EXPECT_EQ(style.backgroundColor, kViewColor);

    // The recording surface's extent: 7 pixels a character, 15 high.
    const int half = static_cast<int>(expected.size()) * 7 / 2;
    // The box spans 15 pixels above the text point and is centred on x, its half-width being the
    // text's width halved with the remainder dropped.
    EXPECT_EQ(label.GetValueRect(1), (CRect{400 - half, 135, 400 + half, 150}));
    // Channel 0 was never bound, so no box was drawn and its rectangle stays empty.
    EXPECT_TRUE(label.GetValueRect(0).IsRectEmpty());
    // The surface's own text state is put back.
    EXPECT_EQ(dc.GetTextStyle().align, TA_LEFT | TA_TOP);
    EXPECT_EQ(dc.GetCurrentFont(), CFont{});
}

// A label keeps the codes it read while it stays on its sample; what they stand for follows the channel.
TEST_F(LabelDrawingTest, AValueFollowsTheLabelsSampleAndTheChannelsCalibration) {
    label.SetChannel(1, 1);
    // Clears the recording first, so that the first text call is always the one from this paint.
    const auto shown = [&] {
        dc.Clear();
        label.DrawValueBoxes(&dc, kLeft, kTop, kRight, kBottom, kFirst, kLast, FALSE, FALSE);
        return dc.CallsOf(DrawCall::Text).at(0).text;
    };
    const auto expected = [&] {
        return FormatCText("A1: %0.4f", doc.GetChannelValue(1, label.GetPosition()));
    };
    label.SetPosition(400);
    EXPECT_EQ(shown(), expected());
    // Changing only the calibration, while the label stays on sample 400, must change the text to
    // the new calibrated value.
    doc.SetChannelGain(1, 3.0, FALSE);
    doc.SetChannelOffset(1, -2.0, FALSE);
    EXPECT_EQ(shown(), expected());
    // Includes a fractional position and the first sample.
    for (const double position : {401.0, 999.5, 0.0}) {
        label.SetPosition(position);
        EXPECT_EQ(shown(), expected()) << position;
    }
    // Without distinct values at neighbouring samples, a label still showing its old sample would
    // pass unnoticed.
    ASSERT_NE(doc.GetChannelValue(1, 401), doc.GetChannelValue(1, 400))
        << "the fixture must tell samples apart";
}

// Where a flag or a value box was drawn counts only until a paint that does not draw it: a label scrolled out
// of the view, or a channel unbound from it, leaves nothing behind to be hit.
TEST_F(LabelDrawingTest, WhatAPaintNoLongerDrawsIsNoLongerHit) {
    struct Case {
        const char* what;
        double first;
        double last;
        int unbound; // a channel unbound before the second paint, or -1
        bool flagHit;
        bool box0Hit;
        bool box33Hit;
    };
    const Case cases[] = {
        {"painted again in view", kFirst, kLast, -1, true, true, true},
        {"scrolled out of view", 2000, 3000, -1, false, false, false},
        {"channel 33 unbound", kFirst, kLast, 33, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLabel drawn;
        drawn.SetSession(doc.GetSession());
        drawn.SetPosition(400);
        // An analog channel and a digital one, given different y values so that their boxes do not
        // overlap.
        for (const int channel : {0, 33}) {
            drawn.SetChannel(channel, 1);
            drawn.SetValueY(channel, channel == 0 ? 150 : 200);
        }
        const auto paint = [&](double first, double last) {
            drawn.DrawFlag(&dc, kLeft, kTop, kRight, kBottom, first, last, FALSE, FALSE);
            drawn.DrawValueBoxes(&dc, kLeft, kTop, kRight, kBottom, first, last, FALSE, FALSE);
        };
        paint(kFirst, kLast);
        // The corners are taken from the first paint and tested again after the second, once the
        // stored rectangles may have been emptied.
        const CPoint flag = drawn.GetFlagRect().TopLeft();
        const CPoint box0 = drawn.GetValueRect(0).TopLeft();
        const CPoint box33 = drawn.GetValueRect(33).TopLeft();
        ASSERT_TRUE(drawn.HitTestFlag(flag) && drawn.HitTestValue(0, box0) && drawn.HitTestValue(33, box33));

        drawn.SetChannel(c.unbound, 0);
        paint(c.first, c.last);
        // Painting again in view keeps all three hits; the view 2000 .. 3000 leaves the label at
        // 400 outside the tenth beside it, so nothing is hit; unbinding 33 loses only its own box.
        EXPECT_EQ(drawn.HitTestFlag(flag) != FALSE, c.flagHit);
        EXPECT_EQ(drawn.HitTestValue(0, box0) != FALSE, c.box0Hit);
        EXPECT_EQ(drawn.HitTestValue(33, box33) != FALSE, c.box33Hit);
    }
    // One box drawn on its own forgets its place the same way.
    label.SetPosition(400);
    label.SetChannel(0, 1);
    label.DrawValueBox(&dc, kLeft, kTop, kRight, kBottom, 0, kFirst, kLast, FALSE, FALSE);
    ASSERT_FALSE(label.GetValueRect(0).IsRectEmpty());
    // The same box painted with the label out of view empties its rectangle.
    label.DrawValueBox(&dc, kLeft, kTop, kRight, kBottom, 0, 2000, 3000, FALSE, FALSE);
    EXPECT_TRUE(label.GetValueRect(0).IsRectEmpty());
}

TEST_F(LabelDrawingTest, TheValueFrameRunsTopRightBottomLeft) {
    label.SetPosition(400);
    label.SetChannel(33, 1);
    label.SetValueY(33, 200);
    // The frame is drawn around the rectangle this box stored.
    label.DrawValueBox(&dc, kLeft, kTop, kRight, kBottom, 33, kFirst, kLast, FALSE, FALSE);
    const CRect box = label.GetValueRect(33);
    ASSERT_FALSE(box.IsRectEmpty());
    dc.Clear();

    // Four segments run clockwise from the top-left corner, in the channel's colour.
    label.DrawValueFrame(&dc, kLeft, kTop, kRight, kBottom, 33, kFirst, kLast, FALSE, FALSE);
    const COLORREF color = doc.GetChannelColor(33);
    EXPECT_EQ(Segments(dc), (std::vector<Segment>{
                                {{box.left, box.top}, {box.right, box.top}, color},
                                {{box.right, box.top}, {box.right, box.bottom}, color},
                                {{box.right, box.bottom}, {box.left, box.bottom}, color},
                                {{box.left, box.bottom}, {box.left, box.top}, color},
                            }));

    dc.Clear();
    // Channel 34 is not bound to this label, and 2000 .. 3000 puts the label out of view; neither
    // call may draw anything.
    label.DrawValueFrame(&dc, kLeft, kTop, kRight, kBottom, 34, kFirst, kLast, FALSE, FALSE);
    label.DrawValueFrame(&dc, kLeft, kTop, kRight, kBottom, 33, 2000, 3000, FALSE, FALSE);
    EXPECT_TRUE(dc.Calls().empty()) << "an unbound channel, a label out of view";
}

// A Russian desktop writes a decimal comma; the value boxes never do.
TEST_F(LabelDrawingTest, ADigitalValueReadsAsItsBitWithADecimalPointUnderARussianLocale) {
    // Copied into a string, because the pointer setlocale returns may be overwritten by the next
    // call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Skips the rest of the test if the system has no Russian locale.
    ASSERT_NE(std::setlocale(LC_ALL, "ru_RU.UTF-8"), nullptr) << "the Russian locale must be generated";
    label.SetPosition(400);
    label.SetChannel(32, 1);
    label.SetChannel(33, 1);
    label.DrawValueBoxes(&dc, kLeft, kTop, kRight, kBottom, kFirst, kLast, FALSE, FALSE);
    // Restored before any assertion, so a failure here cannot leave the process in the Russian
    // locale.
    std::setlocale(LC_ALL, previous.c_str());
    const std::vector<DrawCall> texts = dc.CallsOf(DrawCall::Text);
    ASSERT_EQ(texts.size(), 2u);
    // Channel 32 shows as D0 and reads 1 from the fixture; both texts keep a decimal point.
    EXPECT_EQ(texts[0].text, "D0: 1.0000");
    EXPECT_EQ(texts[1].text, "D1: 0.0000");
}

TEST_F(LabelDrawingTest, MonochromeDrawsEverythingBlack) {
    label.SetPosition(400);
    label.SetChannel(0, 1);
    label.SetChannel(32, 1);
    // The last argument turns on monochrome for every part the label draws.
    label.DrawLine(&dc, kLeft, kTop, kRight, kBottom, kFirst, kLast, FALSE, TRUE);
    label.DrawFlag(&dc, kLeft, kTop, kRight, kBottom, kFirst, kLast, FALSE, TRUE);
    label.DrawValueBoxes(&dc, kLeft, kTop, kRight, kBottom, kFirst, kLast, FALSE, TRUE);
    label.DrawValueFrame(&dc, kLeft, kTop, kRight, kBottom, 0, kFirst, kLast, FALSE, TRUE);
    ASSERT_EQ(dc.CallsOf(DrawCall::Text).size(), 2u);
    // MoveTo calls are skipped, since only the calls that draw are checked for a black pen.
    for (const DrawCall& call : dc.Calls()) {
        if (call.kind == DrawCall::Text) {
            EXPECT_EQ(call.textStyle.textColor, RGB(0, 0, 0));
        } else if (call.kind != DrawCall::MoveTo) {
            EXPECT_EQ(call.pen.GetColor(), RGB(0, 0, 0));
        }
        if (call.kind == DrawCall::Polygon) {
            EXPECT_EQ(call.brush.GetColor(), RGB(0, 0, 0));
        }
    }
}

// On paper a label's line, and the value box and frame of a channel, of the paper's colour would vanish: each
// is drawn in the frame colour, as the curves are; a mark of another colour keeps it.
TEST_F(LabelDrawingTest, OnPaperAMarkOfThePapersColourTakesTheFrameColour) {
    constexpr COLORREF kPaper = RGB(255, 255, 255);
    constexpr COLORREF kFrame = RGB(0, 0, 200);
    // Ink for paper output with the given paper and frame colours, passed in place of the
    // monochrome flag.
    const CurveInk ink = CurveInk::OnPaper(kPaper, kFrame, FALSE);
    // Channel 0 takes the paper's colour, so its box and frame must switch; channel 1 is red and
    // keeps that colour.
    doc.SetChannelColor(0, kPaper, FALSE);
    doc.SetChannelColor(1, RGB(200, 0, 0), FALSE);
    label.SetPosition(400);
    label.SetChannel(0, 1);
    label.SetChannel(1, 1);
    struct Case {
        COLORREF label;
        COLORREF line;
    };
    // A label of the paper's colour draws its line in the frame colour; a green label keeps green.
    for (const Case c : {Case{kPaper, kFrame}, Case{RGB(10, 200, 30), RGB(10, 200, 30)}}) {
        dc.Clear();
        label.SetColor(c.label);
        label.DrawLine(&dc, kLeft, kTop, kRight, kBottom, kFirst, kLast, FALSE, ink);
        label.DrawValueBoxes(&dc, kLeft, kTop, kRight, kBottom, kFirst, kLast, FALSE, ink);
        label.DrawValueFrame(&dc, kLeft, kTop, kRight, kBottom, 0, kFirst, kLast, FALSE, ink);
        const std::vector<Segment> segments = Segments(dc);
        // One label line followed by the four edges of channel 0's frame, which always take the
        // frame colour.
        ASSERT_EQ(segments.size(), 1u + 4u);
        EXPECT_EQ(segments[0].color, c.line);
        for (std::size_t edge = 1; edge < segments.size(); ++edge)
            EXPECT_EQ(segments[edge].color, kFrame) << edge;
        const std::vector<DrawCall> texts = dc.CallsOf(DrawCall::Text);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].textStyle.textColor, kFrame);
        EXPECT_EQ(texts[1].textStyle.textColor, RGB(200, 0, 0));
    }
}

TEST_F(LabelDrawingTest, TheDocumentDrawsEveryLabelItHasAndNoneWithoutASession) {
    // Two labels at positions 100 and 500, with their value boxes at y 120.
    doc.AddLabel(kLeft, kTop, kRight, kBottom, 100, 120);
    doc.AddLabel(kLeft, kTop, kRight, kBottom, 500, 120);
    const double first = doc.GetViewStart();
    const double last = doc.GetViewEnd();
    doc.DrawLabelLines(&dc, kLeft, kTop, kRight, kBottom, first, last, FALSE, FALSE);
    doc.DrawLabelFlags(&dc, kLeft, kTop, kRight, kBottom, first, last, FALSE, FALSE);
    doc.DrawLabelValueBoxes(&dc, kLeft, kTop, kRight, kBottom, first, last, FALSE, FALSE);
    EXPECT_EQ(dc.CallsOf(DrawCall::Polygon).size(), 2u);
    // Each label added this way draws five value boxes in this session.
    EXPECT_EQ(dc.CallsOf(DrawCall::Text).size(), 2u * 5);
    // A point just above the bottom edge at x 500 lies on the second label's flag and not on the
    // first's.
    EXPECT_TRUE(doc.HitTestLabelFlag(1, {500, kBottom - 5}));
    EXPECT_FALSE(doc.HitTestLabelFlag(0, {500, kBottom - 5}));
    const CRect box = doc.GetLabelValueRect(0, 34);
    EXPECT_TRUE(doc.HitTestLabelValue(0, 34, {box.left, box.top}));

    doc.CloseSession();
    dc.Clear();
    // Even with drawAnyway set, a document without a session must draw no label at all.
    doc.DrawLabelLines(&dc, kLeft, kTop, kRight, kBottom, first, last, TRUE, FALSE);
    doc.DrawLabelFlags(&dc, kLeft, kTop, kRight, kBottom, first, last, TRUE, FALSE);
    doc.DrawLabelValueBoxes(&dc, kLeft, kTop, kRight, kBottom, first, last, TRUE, FALSE);
    EXPECT_TRUE(dc.Calls().empty());
}

} // namespace
