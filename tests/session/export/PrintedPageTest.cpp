/*
 * Checks how a printed page is divided and how its legend is drawn, using a recording device
 * context in place of a printer and a document with a session of five analog and five digital
 * channels opened in SetUp. LayOutPage splits the page into caption, graph, information and legend
 * bands, and the tests check that each band is as high as its text while the graph takes what is
 * left. DrawLegend must wrap its entries exactly as the layout measured them. Square colours
 * depend on the shared print globals, which each test saves or resets so no state leaks into the
 * next test.
 */
#include "session/export/PrintedPage.h"

#include "session/document/DocumentDialogs.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "tests/support/RecordingDC.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::DrawCall;
using testsupport::RecordingDC;

// The recording surface's text is 12 units high and 6 wide per character in the page's font.
constexpr int kLine = 12;

// Each test gets a fresh folder, a document whose session SetUp has already opened, and a
// recording surface whose calls can be cleared between steps.
class PrintedPageTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = 5;
        recipe.digitalCount = 5;
        const std::string path = dir.File("s.gv");
        testsupport::WriteSessionPair(path, recipe);
        doc.OpenSession(path);
        ASSERT_TRUE(doc.HasSession());
        // g_bBlackPrint is program-wide, so a black-ink setting left by one test would change the
        // colours another test expects.
        g_bBlackPrint = FALSE;
    }

    // Flags channels 0..4 and 32..36, each named by ten characters: "Channel_" and its number.
    void FlagTenChannels() {
        // With the legend off, flagged channels would not reach the legend band at all.
        doc.SetPrintLegend(1);
        for (const int channel : {0, 1, 2, 3, 4, 32, 33, 34, 35, 36}) {
            // The two digits come from channel / 10 and channel % 10, so 0 gives "Channel_00" and
            // 36 gives "Channel_36". Every name is therefore ten characters long, and the wrap
            // arithmetic of the legend test depends on that.
            doc.SetChannelName(
                channel, "Channel_" + std::to_string(channel / 10) + std::to_string(channel % 10), FALSE);
            doc.SetPrintLegendChannel(channel, 1);
        }
    }

    testsupport::TempDir dir;
    CTavikDoc doc;
    RecordingDC dc;
};

// CR, LF and CR LF each count as one break. A trailing break starts an empty line ("a\r" is 2
// lines), and two LFs in a row make an empty line between them. Empty text has no lines.
TEST(PrintTextLinesTest, CrLfAndCrLfAreEachOneLineBreak) {
    const struct {
        const char* text;
        int lines;
    } cases[] = {{"", 0},       {"one", 1}, {"a\rb\rc", 3}, {"a\nb\nc", 3}, {"a\r\nb\r\nc", 3},
                 {"a\n\nb", 3}, {"a\r", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(CountLines(c.text), c.lines) << c.text;
    // Mixed CR LF and bare CR breaks cut the text into three pieces, and the break characters are
    // dropped.
    EXPECT_EQ(SplitLines("a\r\nbb\rc"), (std::vector<std::string_view>{"a", "bb", "c"}));
}

// A band takes height only when it is switched on and its text is not empty. Switching a band on
// with empty text, or writing text while the band is off, leaves the graph the whole page.
TEST_F(PrintedPageTest, TheBandsAreAsHighAsTheirTextsAndTheGraphTakesTheRest) {
    const struct {
        const char* name;
        int caption;
        const char* captionText;
        int info;
        const char* infoText;
        int legend;
        CRect graph;
    } cases[] = {
        {"nothing on", 0, "", 0, "", 0, {0, 0, 600, 400}},
        {"caption on but empty", 1, "", 0, "", 0, {0, 0, 600, 400}},
        {"caption off with a text", 0, "a", 0, "", 0, {0, 0, 600, 400}},
        {"caption of one line", 1, "one", 0, "", 0, {0, kLine, 600, 400}},
        {"caption split by CR", 1, "a\rb\rc", 0, "", 0, {0, 3 * kLine, 600, 400}},
        {"caption split by LF", 1, "a\nb\nc", 0, "", 0, {0, 3 * kLine, 600, 400}},
        {"information split by CR LF", 0, "", 1, "x\r\ny", 0, {0, 0, 600, 400 - 2 * kLine}},
        {"legend on, no channel flagged", 0, "", 0, "", 1, {0, 0, 600, 400}},
        {"caption and information", 1, "c", 1, "i", 0, {0, kLine, 600, 400 - kLine}},
    };
    // Each case sets all five options, so nothing carries over from the previous case on the
    // shared document.
    for (const auto& c : cases) {
        doc.SetPrintCaption(c.caption);
        doc.SetPrintCaptionText(c.captionText);
        doc.SetPrintInfo(c.info);
        doc.SetPrintInfoText(c.infoText);
        doc.SetPrintLegend(c.legend);
        // On a 600 x 400 page, "caption and information" takes one line of 12 at the top and one
        // at the bottom, which leaves the graph {0, 12, 600, 388}.
        const PageLayout page = LayOutPage(&dc, &doc, 600, 400);
        EXPECT_EQ(page.graph, c.graph) << c.name;
        // The caption and information bands are taken from the graph's edges, so they can be zero
        // high but always touch it.
        EXPECT_EQ(page.caption, (CRect{0, 0, 600, c.graph.top})) << c.name;
        EXPECT_EQ(page.info, (CRect{0, c.graph.bottom, 600, 400})) << c.name;
        // No channel is flagged in any case, so the legend band is empty throughout.
        EXPECT_TRUE(page.legend.IsRectEmpty()) << c.name;
    }
}

// With the legend switched on but nothing flagged, neither the entries nor the frame produce a
// single drawing call. The frame is given a zero-high rectangle.
TEST_F(PrintedPageTest, ALegendWithoutFlaggedChannelsDrawsNothing) {
    doc.SetPrintLegend(1);
    DrawLegend(&dc, &doc, {0, 300, 600, 400});
    DrawLegendFrame(&dc, {0, 300, 600, 300});
    EXPECT_TRUE(dc.Calls().empty());
}

// On a page 500 wide each entry "Channel_NN;" takes 11 x 6 + 36 = 102: four fit in a row, the fifth would end
// at 510. Measured without the ';' (96 each) five would fit, and the third row drawn would fall below the
// band.
TEST_F(PrintedPageTest, TenFlaggedChannelsWrapAlikeWhenMeasuredAndDrawn) {
    // Each row holds four entries of 102, so ten entries need three rows of 12. The legend band is
    // then {0, 364, 500, 400}.
    FlagTenChannels();
    const PageLayout page = LayOutPage(&dc, &doc, 500, 400);
    EXPECT_EQ(page.legend, (CRect{0, 400 - 3 * kLine, 500, 400}));
    EXPECT_EQ(page.graph.bottom, page.legend.top);

    // This drops the measuring calls made by the layout, so only the calls made by drawing are
    // checked below.
    dc.Clear();
    DrawLegend(&dc, &doc, page.legend);
    std::vector<CRect> cells;
    std::vector<std::string> texts;
    for (const DrawCall& call : dc.CallsOf(DrawCall::BoxedText)) {
        cells.push_back(call.rect);
        texts.push_back(call.text);
        // Each entry's text is drawn right-aligned in its cell.
        EXPECT_EQ(call.format & DT_RIGHT, DT_RIGHT);
    }
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts.front(), "Channel_00;");
    EXPECT_EQ(texts.back(), "Channel_36;");
    const int top = page.legend.top;
    // Entry i goes to row i / 4 and column i % 4. For example, i = 9 lands in row 2, column 1, in
    // the cell {102, top + 24, 204, top + 36}, the band's last line.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int row = static_cast<int>(i) / 4;
        const int column = static_cast<int>(i) % 4;
        EXPECT_EQ(cells[i],
                  (CRect{column * 102, top + row * kLine, column * 102 + 102, top + (row + 1) * kLine}))
            << i;
    }
}

// A square of the paper's colour would show no colour at all: it takes the frame colour its curve is printed
// in.
TEST_F(PrintedPageTest, LegendSquaresTakeTheChannelColourOrBlackInBlackInk) {
    FlagTenChannels();
    doc.SetChannelColor(0, RGB(200, 10, 10), FALSE);
    const CRect band{0, 0, 500, 3 * kLine};
    // The first square sits 2 units inside the first cell on the left, top and bottom, and is 32
    // wide.
    const CRect firstSquare{2, 2, 34, kLine - 2};
    // These colours are program-wide, so they are saved here and restored after the loop.
    const COLORREF paper = g_crPrnColor;
    const COLORREF frame = g_crPrnRuleTextAndScaleColor;
    g_crPrnRuleTextAndScaleColor = RGB(0, 0, 200);
    struct Case {
        BOOL black;
        COLORREF paper;
        COLORREF square;
    };
    // On white paper a square keeps its channel's colour. Black ink makes it black. Paper of the
    // channel's own colour makes it take the frame colour RGB(0, 0, 200).
    for (const Case c :
         {Case{FALSE, RGB(255, 255, 255), RGB(200, 10, 10)}, Case{TRUE, RGB(255, 255, 255), RGB(0, 0, 0)},
          Case{FALSE, RGB(200, 10, 10), RGB(0, 0, 200)}}) {
        g_bBlackPrint = c.black;
        g_crPrnColor = c.paper;
        dc.Clear();
        DrawLegend(&dc, &doc, band);
        bool found = false;
        // Other fills may be drawn as well; only the one covering the first square is checked, and
        // found proves that it was drawn at all.
        for (const DrawCall& call : dc.CallsOf(DrawCall::FillRect))
            if (call.rect == firstSquare) {
                EXPECT_EQ(call.color, c.square) << c.black << " " << c.paper;
                found = true;
            }
        EXPECT_TRUE(found) << c.black << " " << c.paper;
    }
    g_bBlackPrint = FALSE;
    g_crPrnColor = paper;
    g_crPrnRuleTextAndScaleColor = frame;
}

} // namespace

namespace {

// Counts the print setups the document asks for.
class PrintSetupProbe : public DocumentDialogs {
public:
    // The probe installs itself for its own lifetime, so every command sent while it exists
    // reaches it. Its destructor uninstalls it before the test ends.
    PrintSetupProbe() { InstallDocumentDialogs(this); }
    ~PrintSetupProbe() override { InstallDocumentDialogs(nullptr); }
    bool ChooseSessionToOpen(const std::string&, std::string*) override { return false; }
    void SetUpPrinter() override { ++setups; }
    int setups = 0;
};

// Without a view to take it, the command opens the printer's setup alone, with or without a session.
TEST_F(PrintedPageTest, TheDocumentsPrintSetupServesWithoutAView) {
    PrintSetupProbe probe;
    CTavikDoc empty;
    // One document has no session and the other has one. Each must enable the command and reach
    // SetUpPrinter once, which makes two setups in all.
    for (CTavikDoc* document : {&empty, &doc}) {
        EXPECT_TRUE(IsCommandEnabled(*document, ID_FILE_PRINT_SETUP));
        document->OnCmdMsg(ID_FILE_PRINT_SETUP, CN_COMMAND, nullptr);
    }
    EXPECT_EQ(probe.setups, 2);
}

} // namespace
