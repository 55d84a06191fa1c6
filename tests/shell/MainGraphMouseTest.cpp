/*
 * Drives a CTavikView1 over a CTavikDoc with synthetic mouse, wheel and context-menu input, then
 * checks the document's view range, channel offsets and scales, labels, the global mouse mode, the
 * cursor and the messages the recording main window received. The fixture's Open writes a
 * one-analog, one-digital session to a temporary directory and opens it at samples 2000 to 3000.
 * MakeView then builds an 800 x 600 view on that document and installs a channel chooser that
 * records its hits. Most tests call Open before MakeView. The global g_nMouseMode is shared by the
 * view and the tests, so it is reset around every test. Several tests compare a grabbed picture
 * with a from-scratch OnDraw to prove that incremental drawing leaves nothing behind.
 */
#include "messages/PrivateMessages.h"
#include "platform/ui/CursorResources.h"
#include "platform/ui/PainterDC.h"
#include "platform/ui/controls/Menu.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "shell/GraphMouseRules.h"
#include "shell/TavikView1.h"
#include "shell/TavikView1Menu.h"
#include "tests/support/RecordingMainWindow.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

using testsupport::SendMouse;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The expectations below treat x = 100 as 40 pixels into the plot, and x = 300 and 400 as 240 and
// 340.
constexpr int kPlotWidth = kWidth - kPlotLeftOffset;
constexpr std::int64_t kSamples = 10000;
// Channel index by which the tests address the single digital channel; the analog one is index 0.
constexpr int kDigital = 32;

// The main graph of a session of one analog and one digital channel, 800 x 600 pixels, showing samples 2000
// to 3000, with a main window that records what the view reports.
class MainGraphMouseTest : public testing::Test {
protected:
    void SetUp() override {
        // Both globals outlive a test, so each test starts from select mode whatever the previous
        // one left.
        g_nMouseMode = MOUSE_MODE_SELECT;
        g_bRealVRule = FALSE;
        // Cursors told apart by their hot spots.
        for (const int id : {712, 726}) {
            QImage image(32, 32, QImage::Format_ARGB32);
            image.fill(Qt::black);
            RegisterCursorResource(id, image, QPoint(id % 32, 1));
        }
    }
    void TearDown() override { g_nMouseMode = MOUSE_MODE_SELECT; }

    void Open() {
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = 1;
        recipe.digitalCount = 1;
        recipe.sampleCount = kSamples;
        // Both lines flat at their zero, which lies at the same height for both: they cross everywhere.
        recipe.code = [](int, std::int64_t) { return 0; };
        recipe.bit = [](int, std::int64_t) { return false; };
        recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
            testsupport::DefaultSettings(analog, digital);
            analog.KSeek[0] = digital.KSeek[0];
        };
        testsupport::WriteSessionPair(dir.File("s.gv"), recipe);
        doc.OpenSession(dir.File("s.gv"));
        ASSERT_TRUE(doc.HasSession());
        doc.SetViewRange(2000, 3000);
    }
    void MakeView() {
        view = std::make_unique<CTavikView1>(&doc, nullptr);
        view->resize(kWidth, kHeight);
        // The chooser is never shown; each call is recorded and answered with chooserAnswer, -1 by
        // default.
        view->SetChannelChooserRunner([this](const ChannelHits& hits, CWnd*) {
            chooserHits.push_back(hits);
            return chooserAnswer;
        });
    }

    // The pressed button is both the changed button and the only one held.
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        SendMouse(*view, QEvent::MouseButtonPress, at, button, button);
    }
    // A move with the left button held; the modifiers decide, for example, whether a pan moves
    // only the active curve.
    void Drag(QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        SendMouse(*view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
    }
    void Hover(QPoint to) { SendMouse(*view, QEvent::MouseMove, to, Qt::NoButton, Qt::NoButton); }
    void Release(QPoint at) {
        SendMouse(*view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    // A vertical wheel step of delta at (300, 300), with no pixel delta, so only the angle delta
    // carries the step.
    void Wheel(int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(300, 300), QPointF(300, 300), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.get(), &event);
    }

    // Goes through the widget's own paint path, overlays included; RGB32 makes it comparable with
    // FullRedraw.
    QImage Picture() const { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Draws the whole view from scratch into a fresh image, bypassing whatever the widget keeps
    // between paints.
    QImage FullRedraw() const {
        QImage image(view->size(), QImage::Format_RGB32);
        CPainterDC dc(image);
        view->OnDraw(&dc);
        return image;
    }
    // A label at the sample, drawn once so that its flag and boxes can be found.
    void AddLabelAt(double sample) {
        // The new label is the last one, so its index is count - 1.
        doc.AddLabel(kPlotLeftOffset, kPlotTopOffset, kWidth, kHeight, 100, 100);
        doc.SetLabelPosition(doc.GetLabelCount() - 1, sample);
        Picture();
    }
    QPoint FlagCentre(int label) const {
        const CRect flag = doc.GetLabelFlagRect(label);
        return {(flag.left + flag.right) / 2, (flag.top + flag.bottom) / 2};
    }
    // A point of column x where the analog curve, and the digital one as asked, are hit.
    std::optional<QPoint> HitPoint(int x, bool digitalToo) const {
        // Scans the column top to bottom, just under the plot's top offset, and returns the first
        // row that fits. The hit test gets coordinates relative to the plot origin. With
        // digitalToo false, the digital curve must miss, so the point hits the analog curve alone.
        // Returns nullopt when no row fits.
        const CRect plot{kPlotLeftOffset, kPlotTopOffset, kWidth, kHeight};
        for (int y = kPlotTopOffset + 1; y < kHeight; ++y) {
            const auto hits = [&](int channel) {
                return doc.HitTestChannel(x - kPlotLeftOffset, y - kPlotTopOffset, plot.left, plot.top,
                                          plot.right, plot.bottom, channel, doc.GetViewStart(),
                                          doc.GetViewEnd(), FALSE, FALSE, FALSE) != FALSE;
            };
            if (hits(0) && hits(kDigital) == digitalToo)
                return QPoint(x, y);
        }
        return std::nullopt;
    }
    QPoint CursorHotSpot() const { return view->cursor().hotSpot(); }

    // Members are destroyed in reverse order, so the view, which holds a pointer to doc, goes
    // before the document.
    testsupport::TempDir dir;
    testsupport::RecordingMainWindow mainWindow{0};
    CTavikDoc doc;
    std::unique_ptr<CTavikView1> view;
    std::vector<ChannelHits> chooserHits;
    // -1 is the chooser's answer for no channel picked; a test sets it to kDigital to pick the
    // digital curve.
    int chooserAnswer = -1;
};

TEST_F(MainGraphMouseTest, AZoomBandZoomsOnlyWhenReleasedInThePlot) {
    Open();
    MakeView();
    g_nMouseMode = MOUSE_MODE_ZOOM_IN;
    // Releases above the plot, below the view and left of the plot each end the band without
    // zooming.
    for (const QPoint release : {QPoint(300, 20), QPoint(300, 700), QPoint(30, 300)}) {
        Press({100, 100});
        Drag({300, 100});
        Release(release);
        EXPECT_EQ(doc.GetViewStart(), 2000);
        EXPECT_EQ(doc.GetViewEnd(), 3000);
        // The band is gone from the picture.
        EXPECT_EQ(Picture(), FullRedraw());
    }
    Press({100, 100});
    Drag({300, 100});
    Release({300, 100});
    // The band from x 100 to 300 covers plot pixels 40 to 240; over 1001 samples that gives start
    // 2000 + 1001 * 40 / kPlotWidth.
    EXPECT_DOUBLE_EQ(doc.GetViewStart(), 2000 + 1001.0 * 40 / kPlotWidth);
    EXPECT_DOUBLE_EQ(doc.GetViewEnd(), 2000 + 1001.0 * 240 / kPlotWidth);
}

TEST_F(MainGraphMouseTest, TheRunningZoomBandIsInvertedBelowTheTimeRuler) {
    Open();
    MakeView();
    const QImage before = Picture();
    g_nMouseMode = MOUSE_MODE_ZOOM_IN;
    Press({100, 100});
    Drag({300, 100});
    const QImage during = Picture();
    // XOR with 0x00FFFFFF flips the colour bits and keeps alpha. The points are the band's top row
    // 41, its bottom-right pixel and its inside.
    for (const QPoint p : {QPoint(100, 41), QPoint(299, 599), QPoint(200, 300)})
        EXPECT_EQ(during.pixel(p), before.pixel(p) ^ 0x00FFFFFF) << p.x() << ", " << p.y();
    // The column left of the press and the drag's end column 300 stay as before: the band covers
    // columns 100 to 299.
    for (const QPoint p : {QPoint(99, 300), QPoint(300, 300)})
        EXPECT_EQ(during.pixel(p), before.pixel(p)) << p.x() << ", " << p.y();
}

TEST_F(MainGraphMouseTest, AZoomOutClickDoublesTheRangeAboutItsCentre) {
    Open();
    MakeView();
    g_nMouseMode = MOUSE_MODE_ZOOM_OUT;
    const double centre = (doc.GetViewStart() + doc.GetViewEnd()) / 2;
    const double span = doc.GetViewEnd() - doc.GetViewStart();
    Press({400, 300});
    Release({400, 300});
    // Tolerances of 1 and 2 samples allow for rounding of the new range's ends.
    EXPECT_NEAR((doc.GetViewStart() + doc.GetViewEnd()) / 2, centre, 1);
    EXPECT_NEAR(doc.GetViewEnd() - doc.GetViewStart(), 2 * span, 2);
}

TEST_F(MainGraphMouseTest, APanMovesTheRangeAndTheCurvesOrTheActiveCurveWithCtrl) {
    Open();
    MakeView();
    // The digital curve is made active so that a Ctrl pan can be told apart from a plain one.
    doc.SetActiveChannel(kDigital);
    g_nMouseMode = MOUSE_MODE_PAN;
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool analogMoves;
    };
    // The Ctrl case runs first; each case reads its starting values afresh, so the first case's
    // pan carries over.
    for (const Case c : {Case{Qt::ControlModifier, false}, Case{Qt::NoModifier, true}}) {
        const double analog = doc.GetChannelKSeek(0);
        const double digital = doc.GetChannelKSeek(kDigital);
        const double start = doc.GetViewStart();
        Press({400, 300});
        Drag({300, 360}, c.modifiers);
        // The whole client's width and height: 100 pixels of 800 move the range by an eighth.
        EXPECT_NEAR(doc.GetViewStart() - start, 1000.0 / 8, 1);
        EXPECT_NE(doc.GetChannelKSeek(kDigital), digital);
        EXPECT_EQ(doc.GetChannelKSeek(0) != analog, c.analogMoves);
        // A refresh of the cursor moves the mouse onto itself, which pans no further.
        const double afterStep = doc.GetViewStart();
        const double seekAfterStep = doc.GetChannelKSeek(kDigital);
        Drag({300, 360}, c.modifiers);
        EXPECT_EQ(doc.GetViewStart(), afterStep);
        EXPECT_EQ(doc.GetChannelKSeek(kDigital), seekAfterStep);
        // Out of the view, into the strip below, the range stays.
        Drag({300, 700}, c.modifiers);
        EXPECT_EQ(doc.GetViewStart(), afterStep);
        Release({300, 700});
    }
}

TEST_F(MainGraphMouseTest, AMeasurementReportsItsIntervalAndIsClearedWhenItEnds) {
    Open();
    MakeView();
    g_nMouseMode = MOUSE_MODE_MEASURE;
    Press({300, 100});
    // Cleared after the press, so only what the drag sends is checked.
    mainWindow.Clear();
    Drag({100, 100});
    const auto interval =
        static_cast<LPARAM>(200 * (doc.GetViewEndTime() - doc.GetViewStartTime()) / kPlotWidth);
    std::vector<testsupport::MainWindowMessage> shown;
    // Moves also report the cursor position, which is not part of the measurement.
    for (const auto& m : mainWindow.Received())
        if (m.message != UM_CURSOR_POSITION)
            shown.push_back(m);
    EXPECT_EQ(shown,
              (std::vector<testsupport::MainWindowMessage>{{UM_STATUSBAR_SHOW_MEASURE, 0, interval, ""}}));
    mainWindow.Clear();
    Release({100, 100});
    // Compares the whole list, so the release sends no cursor position either.
    EXPECT_EQ(mainWindow.Received(),
              (std::vector<testsupport::MainWindowMessage>{{UM_STATUSBAR_CLEAR_MEASURE, 0, 0, ""}}));
}

TEST_F(MainGraphMouseTest, AMoveReportsTheSampleUnderTheCursor) {
    Open();
    MakeView();
    Hover({430, 300});
    ASSERT_FALSE(mainWindow.Received().empty());
    EXPECT_EQ(mainWindow.Received().back(),
              (testsupport::MainWindowMessage{
                  UM_CURSOR_POSITION, 0, CursorSampleAt(430, kPlotWidth, 2000, doc.GetViewWidth()), ""}));
}

TEST_F(MainGraphMouseTest, SelectingOneCurveMakesItActiveAndSeveralAskTheChooser) {
    Open();
    MakeView();
    // Only the analog curve visible: one hit, active at once.
    doc.SetChannelVisible(kDigital, 0, FALSE);
    doc.SetActiveChannel(kDigital);
    const std::optional<QPoint> single = HitPoint(400, false);
    ASSERT_TRUE(single);
    Press(*single);
    EXPECT_EQ(doc.GetActiveChannel(), 0);
    EXPECT_TRUE(chooserHits.empty());

    // Where both cross the chooser lists both, with their names; its answer becomes active, none changes
    // nothing.
    doc.SetChannelVisible(kDigital, 1, FALSE);
    const std::optional<QPoint> crossing = HitPoint(400, true);
    ASSERT_TRUE(crossing);
    Press(*crossing);
    ASSERT_EQ(chooserHits.size(), 1u);
    EXPECT_EQ(chooserHits[0].analog, std::vector<int>{0});
    EXPECT_EQ(chooserHits[0].digital, std::vector<int>{kDigital});
    EXPECT_EQ(chooserHits[0].analogNames, std::vector<std::string>{doc.GetChannelName(0)});
    EXPECT_EQ(chooserHits[0].digitalNames, std::vector<std::string>{doc.GetChannelName(kDigital)});
    // The chooser answered -1, so the active channel stays the analog one.
    EXPECT_EQ(doc.GetActiveChannel(), 0);
    chooserAnswer = kDigital;
    Press(*crossing);
    EXPECT_EQ(doc.GetActiveChannel(), kDigital);
}

TEST_F(MainGraphMouseTest, APressOnAValueBoxDragsTheBoxAndSelectsNoChannel) {
    Open();
    MakeView();
    AddLabelAt(2500);
    const CRect box = doc.GetLabelValueRect(0, 0);
    ASSERT_FALSE(box.IsRectEmpty());
    // Made active so that a press selecting a channel would show as a change.
    doc.SetActiveChannel(kDigital);
    const double valueY = doc.GetLabelValueY(0, 0);
    // Two pixels inside the box's corner, away from its edge.
    const QPoint at{box.left + 2, box.top + 2};
    Press(at);
    Drag(at + QPoint(0, 30));
    Release(at + QPoint(0, 30));
    EXPECT_EQ(doc.GetActiveChannel(), kDigital);
    EXPECT_TRUE(chooserHits.empty());
    EXPECT_NE(doc.GetLabelValueY(0, 0), valueY);
}

TEST_F(MainGraphMouseTest, HoveringAFlagEntersLabelDragModeAndLeavingItReturns) {
    Open();
    MakeView();
    AddLabelAt(2500);
    g_nMouseMode = MOUSE_MODE_ZOOM_IN;
    Hover(FlagCentre(0));
    EXPECT_EQ(g_nMouseMode, MOUSE_MODE_LABEL_DRAG);
    // 726's hot spot, (22, 1), marks the label-drag cursor.
    EXPECT_EQ(CursorHotSpot(), QPoint(726 % 32, 1));
    // A refresh of the cursor over the flag keeps the mode it will return to.
    Hover(FlagCentre(0));
    EXPECT_EQ(g_nMouseMode, MOUSE_MODE_LABEL_DRAG);
    Hover({200, 200});
    EXPECT_EQ(g_nMouseMode, MOUSE_MODE_ZOOM_IN);
    // 712's hot spot, (8, 1), marks the cursor of zoom-in mode.
    EXPECT_EQ(CursorHotSpot(), QPoint(712 % 32, 1));
}

TEST_F(MainGraphMouseTest, ALabelDraggedAcrossAnotherFlagKeepsMoving) {
    Open();
    MakeView();
    AddLabelAt(2200);
    AddLabelAt(2700);
    const QPoint left = FlagCentre(0);
    const QPoint right = FlagCentre(1);
    // The hover enters label-drag mode, so the press that follows grabs the right label.
    Hover(right);
    Press(right);
    Drag(left);
    Drag(left - QPoint(100, 0));
    Release(left - QPoint(100, 0));
    EXPECT_EQ(doc.GetLabelPosition(0), 2200);
    // Label 1 moved past label 0's flag and kept going, while label 0 never moved.
    EXPECT_LT(doc.GetLabelPosition(1), 2200);
}

// A label scrolled out of the view leaves nothing where its flag and boxes were: no label-drag cursor over
// the empty plot, no drag of the unseen label, and a press where its box was selects as anywhere else.
TEST_F(MainGraphMouseTest, ALabelOutOfViewIsNeitherHoveredNorDraggedThere) {
    Open();
    MakeView();
    AddLabelAt(2500);
    const QPoint flag = FlagCentre(0);
    const CRect box = doc.GetLabelValueRect(0, 0);
    ASSERT_FALSE(box.IsRectEmpty());
    const QPoint onBox{box.left + 2, box.top + 2};
    const double valueY = doc.GetLabelValueY(0, 0);
    // Samples 5000 to 6000 leave the label at 2500 out of view; the paint that follows updates
    // what is shown.
    doc.SetViewRange(5000, 6000);
    Picture();

    Hover(flag);
    // The fixture's select mode stays; no label-drag mode is entered.
    EXPECT_EQ(g_nMouseMode, MOUSE_MODE_SELECT);
    Press(flag);
    Drag(flag - QPoint(19, 0));
    Release(flag - QPoint(19, 0));
    EXPECT_EQ(doc.GetLabelPosition(0), 2500);
    Press(onBox);
    Drag(onBox + QPoint(0, 30));
    Release(onBox + QPoint(0, 30));
    EXPECT_EQ(doc.GetLabelValueY(0, 0), valueY);
}

// The view moves away under a mouse resting on a flag (the wheel, a key, the overview strip): the press that
// follows drags nothing and acts in the mode the hover had left.
TEST_F(MainGraphMouseTest, APressWhereAFlagWasBeforeTheViewMovedDragsNothing) {
    Open();
    MakeView();
    AddLabelAt(2500);
    const QPoint flag = FlagCentre(0);
    g_nMouseMode = MOUSE_MODE_MEASURE;
    Hover(flag);
    ASSERT_EQ(g_nMouseMode, MOUSE_MODE_LABEL_DRAG);
    // The view moves under the resting mouse without any mouse event.
    doc.SetViewRange(5000, 6000);
    Picture();

    Press(flag);
    // The press restores measure mode, the mode in force before the hover.
    EXPECT_EQ(g_nMouseMode, MOUSE_MODE_MEASURE);
    Drag(flag - QPoint(19, 0));
    Release(flag - QPoint(19, 0));
    EXPECT_EQ(doc.GetLabelPosition(0), 2500);
}

// The same without a press: the paint that no longer shows the flag ends the label-drag mode and its cursor.
TEST_F(MainGraphMouseTest, AFlagLeavingTheViewUnderTheRestingMouseEndsTheLabelDragMode) {
    Open();
    MakeView();
    AddLabelAt(2500);
    g_nMouseMode = MOUSE_MODE_ZOOM_IN;
    Hover(FlagCentre(0));
    ASSERT_EQ(g_nMouseMode, MOUSE_MODE_LABEL_DRAG);
    // A paint that still shows the flag under the mouse keeps the mode.
    doc.SetViewRange(2001, 3001);
    Picture();
    ASSERT_EQ(g_nMouseMode, MOUSE_MODE_LABEL_DRAG);

    doc.SetViewRange(5000, 6000);
    Picture();
    EXPECT_EQ(g_nMouseMode, MOUSE_MODE_ZOOM_IN);
}

// A channel unbound from a label loses its box: a press where it was takes the box drawn there still.
TEST_F(MainGraphMouseTest, APressWhereAnUnboundChannelsBoxWasTakesOnlyABoxStillShown) {
    Open();
    MakeView();
    AddLabelAt(2500);
    // Both boxes lie on the label at the same height, the analog one first in the search.
    const CRect analogBox = doc.GetLabelValueRect(0, 0);
    const CRect digitalBox = doc.GetLabelValueRect(0, kDigital);
    // The larger left and top, plus two pixels, give a point inside both boxes, as the assertion
    // checks.
    const QPoint onBox{std::max(analogBox.left, digitalBox.left) + 2,
                       std::max(analogBox.top, digitalBox.top) + 2};
    ASSERT_TRUE(analogBox.PtInRect({onBox.x(), onBox.y()}) && digitalBox.PtInRect({onBox.x(), onBox.y()}));
    const double analogY = doc.GetLabelValueY(0, 0);
    const double digitalY = doc.GetLabelValueY(0, kDigital);
    // Unbinds channel 0 from label 0, so only the digital box is drawn after the paint.
    doc.SetLabelChannel(0, 0, 0);
    Picture();

    Press(onBox);
    Drag(onBox + QPoint(0, 30));
    Release(onBox + QPoint(0, 30));
    EXPECT_EQ(doc.GetLabelValueY(0, 0), analogY);
    // The digital box moved by exactly the 30-pixel drag.
    EXPECT_EQ(doc.GetLabelValueY(0, kDigital), digitalY + 30);
}

TEST_F(MainGraphMouseTest, AddLabelModeAddsAtALeftClickAndARightClickCancels) {
    Open();
    MakeView();
    int menus = 0;
    // Counts menus so the test can show that a right click in add-label mode opens none.
    view->SetContextMenuRunner([&](CMenu&, QPoint, CWnd*) {
        ++menus;
        return 0u;
    });
    // The mode that add-label mode returns to when it ends.
    doc.m_savedMouseMode = MOUSE_MODE_MEASURE;
    g_nMouseMode = MOUSE_MODE_ADD_LABEL;
    Press({400, 300}, Qt::RightButton);
    EXPECT_EQ(g_nMouseMode, MOUSE_MODE_MEASURE);
    EXPECT_EQ(doc.GetLabelCount(), 0);
    EXPECT_EQ(menus, 0);

    g_nMouseMode = MOUSE_MODE_ADD_LABEL;
    Press({400, 300});
    EXPECT_EQ(g_nMouseMode, MOUSE_MODE_MEASURE);
    ASSERT_EQ(doc.GetLabelCount(), 1);
    // x = 400 is 340 pixels into the plot: 2000 + 1000 * 340 / kPlotWidth, within 2 samples.
    EXPECT_NEAR(doc.GetLabelPosition(0), 2000 + 1000.0 * 340 / kPlotWidth, 2);
}

TEST_F(MainGraphMouseTest, TheContextMenuRunsInSelectModeAndItsItemAfterTheModeReturns) {
    // No session is opened here, so the label items of the menu are expected to be greyed.
    MakeView();
    g_nMouseMode = MOUSE_MODE_ZOOM_IN;
    std::vector<UINT> labelItems;
    int modeWhileOpen = 0;
    view->SetContextMenuRunner([&](CMenu& menu, QPoint, CWnd*) {
        modeWhileOpen = g_nMouseMode;
        // The submenu at position 6 holds the label items; kNoMenuItem is stored when it is
        // absent, which fails the comparison.
        CMenu* labels = menu.GetSubMenu(6);
        for (UINT id = ID_VIEW1_ADD_LABEL; id <= ID_VIEW1_LABEL_PROPERTIES; ++id)
            labelItems.push_back(labels ? labels->EnableMenuItem(id, MF_GRAYED) : kNoMenuItem);
        return ID_VIEW1_MODE_MEASURE;
    });
    Press({400, 300}, Qt::RightButton);
    EXPECT_EQ(modeWhileOpen, MOUSE_MODE_SELECT);
    // Four ids, from ID_VIEW1_ADD_LABEL to ID_VIEW1_LABEL_PROPERTIES.
    EXPECT_EQ(labelItems, std::vector<UINT>(4, MF_GRAYED));
    EXPECT_EQ(g_nMouseMode, MOUSE_MODE_ZOOM_IN);
    // The chosen item is handled after the mode returns to zoom-in, and it reports measure mode to
    // the status bar.
    EXPECT_EQ(mainWindow.Received(), (std::vector<testsupport::MainWindowMessage>{
                                         {UM_STATUSBAR_MOUSE_MODE, MOUSE_MODE_MEASURE, 0, ""}}));
}

TEST_F(MainGraphMouseTest, TheMenuAddsALabelAtTheRightClick) {
    Open();
    MakeView();
    // Choosing add-label from the menu without opening the fixture's recording chooser.
    view->SetContextMenuRunner([](CMenu&, QPoint, CWnd*) { return ID_VIEW1_ADD_LABEL; });
    Press({400, 300}, Qt::RightButton);
    ASSERT_EQ(doc.GetLabelCount(), 1);
    EXPECT_NEAR(doc.GetLabelPosition(0), 2000 + 1000.0 * 340 / kPlotWidth, 2);
}

TEST_F(MainGraphMouseTest, TheMenuOnAFlagDeletesThatLabel) {
    Open();
    MakeView();
    AddLabelAt(2200);
    AddLabelAt(2700);
    std::vector<UINT> labelItems;
    view->SetContextMenuRunner([&](CMenu& menu, QPoint, CWnd*) {
        CMenu* labels = menu.GetSubMenu(6);
        for (UINT id = ID_VIEW1_ADD_LABEL; id <= ID_VIEW1_LABEL_PROPERTIES; ++id)
            labelItems.push_back(labels ? labels->EnableMenuItem(id, MF_ENABLED) : kNoMenuItem);
        return ID_VIEW1_DELETE_LABEL;
    });
    // The right click lands on the flag of label 1, so that label is deleted and the one at 2200
    // remains.
    Press(FlagCentre(1), Qt::RightButton);
    EXPECT_EQ(labelItems, std::vector<UINT>(4, MF_ENABLED));
    ASSERT_EQ(doc.GetLabelCount(), 1);
    EXPECT_EQ(doc.GetLabelPosition(0), 2200);
}

TEST_F(MainGraphMouseTest, TheWheelActsByTheKeysHeld) {
    Open();
    MakeView();
    struct State {
        double start, width, seek, scale;
    };
    // Captures start, width, analog offset and analog scale, so each case can check which of them
    // changed.
    const auto now = [this] {
        return State{doc.GetViewStart(), doc.GetViewWidth(), doc.GetChannelKSeek(0), doc.GetChannelKY(0)};
    };
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool start, width, seek, scale;
    };
    // Each row lists what one wheel step changes: no key scrolls, Ctrl also changes the width,
    // Shift moves the analog offset and Shift with Ctrl changes its scale.
    const Case cases[] = {
        {Qt::NoModifier, true, false, false, false},
        {Qt::ControlModifier, true, true, false, false},
        {Qt::ShiftModifier, false, false, true, false},
        {Qt::ShiftModifier | Qt::ControlModifier, false, false, false, true},
    };
    // Cases run in turn on the state the previous one left, since only the change is checked.
    for (const Case& c : cases) {
        const State before = now();
        Wheel(120, c.modifiers);
        const State after = now();
        SCOPED_TRACE(c.modifiers.toInt());
        EXPECT_EQ(after.start != before.start, c.start);
        EXPECT_EQ(after.width != before.width, c.width);
        EXPECT_EQ(after.seek != before.seek, c.seek);
        EXPECT_EQ(after.scale != before.scale, c.scale);
    }
}

TEST_F(MainGraphMouseTest, MovesDrawNoCurveAndShowWhatAFullRedrawShows) {
    Open();
    MakeView();
    AddLabelAt(2200);
    AddLabelAt(2700);
    // LayerDrawCount counts redraws of the curves.
    const int layers = view->LayerDrawCount();
    Hover({300, 300});
    Hover(FlagCentre(0));
    Press(FlagCentre(0));
    Drag(FlagCentre(0) + QPoint(40, 0));
    // FlagCentre is read again here, at the flag's position after the drag.
    Release(FlagCentre(0));
    Hover({500, 200});
    EXPECT_EQ(Picture(), FullRedraw());
    // Hovers and a label drag repaint without drawing the curves again.
    EXPECT_EQ(view->LayerDrawCount(), layers);

    // What the curves show changes: they are drawn again.
    const std::vector<std::function<void()>> changes = {
        [this] { doc.SetViewRange(2100, 2900); },
        [this] { doc.SetChannelKY(0, 2, FALSE); },
        [this] { doc.SetChannelColor(0, RGB(1, 2, 3), FALSE); },
        [this] { view->resize(kWidth - 10, kHeight); },
    };
    // Each change draws the curves exactly once more, and the picture still matches a full redraw.
    for (const auto& change : changes) {
        const int before = view->LayerDrawCount();
        change();
        EXPECT_EQ(Picture(), FullRedraw());
        EXPECT_EQ(view->LayerDrawCount(), before + 1);
    }
}

} // namespace
