/*
 * Measures and draws the bands of the printed page through a CDC. LayOutPage measures the caption,
 * the information text and the legend, and gives the graph whatever height remains between them.
 * Every measure and every draw selects the same font through TextFontScope, so the extents
 * measured match the text drawn. The legend is placed by LayOutLegend in both MeasureLegend and
 * DrawLegend, so the band that is reserved is the band that is filled.
 */
#include "session/export/PrintedPage.h"

#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"

#include <algorithm>

namespace {

constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr int kTextHeight = 12;
// A legend cell holds a colour square 32 units wide, 2 units in from the cell's left, top and bottom, and
// its text right-aligned after it.
constexpr int kLegendSquareRoom = 36;
constexpr int kLegendSquareWidth = 32;
constexpr int kLegendSquareInset = 2;
constexpr int kAnalogChannels = 32;

// Selects the page's text font for its lifetime.
class TextFontScope {
public:
    // m_font is declared before m_previous, so the font exists before it is selected. The
    // destructor body restores the previous font before m_font is destroyed, so the surface never
    // holds a deleted font.
    explicit TextFontScope(CDC& dc)
        : m_dc(dc), m_font(PrintTextFont()), m_previous(dc.SelectObject(&m_font)) {}
    ~TextFontScope() { m_dc.SelectObject(m_previous); }
    TextFontScope(const TextFontScope&) = delete;
    TextFontScope& operator=(const TextFontScope&) = delete;

private:
    CDC& m_dc;
    CFont m_font;
    CFont* m_previous;
};

// The height of one text line in the selected font; a blank is measured, as an empty text has no extent.
int LineHeight(CDC& dc) {
    return dc.GetTextExtent(" ").cy;
}

// The height is one line height times CountLines, so a trailing break adds an empty line. For
// example, "a\nb\n" is 3 lines high while its width comes from "a" and "b".
CSize MeasureText(CDC* dc, bool shown, const std::string& text) {
    if (!dc || !shown || text.empty())
        return {};
    const TextFontScope font(*dc);
    int width = 0;
    for (const std::string_view line : SplitLines(text))
        width = std::max(width, dc->GetTextExtent(line).cx);
    return {width, LineHeight(*dc) * CountLines(text)};
}

void DrawLines(CDC* dc, const CRect& rect, const std::string& text) {
    if (!dc || rect.IsRectEmpty() || text.empty())
        return;
    // The background is filled before the text, so the band hides what was painted under it.
    dc->FillSolidRect(rect, g_crPrnColor);
    const TextFontScope font(*dc);
    dc->SetBkColor(g_crPrnColor);
    dc->SetTextColor(kInk);
    const int height = LineHeight(*dc);
    int top = rect.top;
    for (const std::string_view line : SplitLines(text)) {
        dc->DrawText(line, {rect.left, top, rect.right, top + height}, DT_LEFT | DT_TOP | DT_SINGLELINE);
        top += height;
    }
}

bool SessionHasChannel(const CTavikDoc& document, int channel) {
    // Channels 0 to 31 are analog and the rest are digital, counted from 32: channel 35 is digital
    // channel 3, and it exists only when the session has more than 3 digital channels.
    if (channel < kAnalogChannels)
        return channel < document.GetAnalogChannelCount();
    return channel - kAnalogChannels < document.GetDigitalChannelCount();
}

bool LegendShown(const CTavikDoc* document, const CRect& rect) {
    return document && !rect.IsRectEmpty() && document->GetPrintLegend() != 0;
}

void FrameRect(CDC* dc, const CRect& rect) {
    if (!dc || rect.IsRectEmpty())
        return;
    const COLORREF color = PrintFrameColor();
    dc->Draw3dRect(rect, color, color);
}

} // namespace

CFont PrintTextFont() {
    CFont font;
    font.CreateFont(kTextHeight, 0, FW_NORMAL, "Arial");
    return font;
}

COLORREF PrintFrameColor() {
    return g_bBlackPrint ? kInk : g_crPrnRuleTextAndScaleColor;
}

CurveInk PrintCurveInk() {
    return CurveInk::OnPaper(g_crPrnColor, PrintFrameColor(), g_bBlackPrint);
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    if (text.empty())
        return lines;
    std::size_t start = 0;
    // A CR followed by LF is stepped over as one break. "a\r\nb\n" gives "a", "b" and a final
    // empty line, which makes 3 lines.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\r' && text[at] != '\n')
            continue;
        lines.push_back(text.substr(start, at - start));
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        start = at + 1;
    }
    // The text after the last break is always pushed, even when it is empty, so a text ending in a
    // break has an empty last line.
    lines.push_back(text.substr(start));
    return lines;
}

int CountLines(std::string_view text) {
    return static_cast<int>(SplitLines(text).size());
}

CSize MeasureCaption(CDC* dc, const CTavikDoc* document) {
    return document ? MeasureText(dc, document->GetPrintCaption() != 0, document->GetPrintCaptionText())
                    : CSize{};
}

CSize MeasureInfoText(CDC* dc, const CTavikDoc* document) {
    return document ? MeasureText(dc, document->GetPrintInfo() != 0, document->GetPrintInfoText()) : CSize{};
}

std::vector<LegendItem> LayOutLegend(CDC* dc, const CTavikDoc& document, const CRect& band) {
    std::vector<LegendItem> items;
    const TextFontScope font(*dc);
    int x = band.left;
    int y = band.top;
    // Each row advances by the height of the entry that starts the next row. A row's height is
    // therefore that of its text, and the legend's height is the bottom of the last cell.
    for (int channel = 0; channel < kLegendChannels; ++channel) {
        if (!document.GetPrintLegendChannel(channel) || !SessionHasChannel(document, channel))
            continue;
        std::string text = document.GetChannelName(channel) + ";";
        const CSize extent = dc->GetTextExtent(text);
        const int width = extent.cx + kLegendSquareRoom;
        // The first entry of a row never wraps, so an entry wider than the band overflows instead
        // of looping. Touching the edge exactly also wraps: in a band 0..200, entries 120 and 80
        // wide give two rows, since 120 + 80 >= 200.
        if (x > band.left && x + width >= band.right) {
            x = band.left;
            y += extent.cy;
        }
        items.push_back({channel, std::move(text), {x, y, x + width, y + extent.cy}});
        x += width;
    }
    return items;
}

CSize MeasureLegend(CDC* dc, const CTavikDoc* document, const CRect& rect) {
    if (!dc || !LegendShown(document, rect))
        return {};
    const std::vector<LegendItem> items = LayOutLegend(dc, *document, rect);
    if (items.empty())
        return {};
    // The height is measured from rect.top, so it does not depend on where the band later sits on
    // the page.
    return {rect.Width(), items.back().cell.bottom - rect.top};
}

void DrawCaption(CDC* dc, const CTavikDoc* document, const CRect& rect) {
    if (document)
        DrawLines(dc, rect, document->GetPrintCaptionText());
}

void DrawInfoText(CDC* dc, const CTavikDoc* document, const CRect& rect) {
    if (document)
        DrawLines(dc, rect, document->GetPrintInfoText());
}

void DrawLegend(CDC* dc, const CTavikDoc* document, const CRect& rect) {
    if (!dc || !LegendShown(document, rect))
        return;
    const std::vector<LegendItem> items = LayOutLegend(dc, *document, rect);
    if (items.empty())
        return;
    dc->FillSolidRect(rect, g_crPrnColor);
    const TextFontScope font(*dc);
    dc->SetBkColor(g_crPrnColor);
    dc->SetTextColor(kInk);
    for (const LegendItem& item : items) {
        const CRect& cell = item.cell;
        const CRect square{cell.left + kLegendSquareInset, cell.top + kLegendSquareInset,
                           cell.left + kLegendSquareInset + kLegendSquareWidth,
                           cell.bottom - kLegendSquareInset};
        // A cell 4 units high or less leaves an empty square, and only the text is drawn.
        if (!square.IsRectEmpty()) {
            dc->FillSolidRect(square, PrintCurveInk().ColorOf(document->GetChannelColor(item.channel)));
            dc->Draw3dRect(square, kInk, kInk);
        }
        // The text is right-aligned in a cell that is 36 wider than the text, so it starts just
        // after the colour square.
        dc->DrawText(item.text, cell, DT_RIGHT | DT_TOP | DT_SINGLELINE);
    }
}

void DrawGraphFrame(CDC* dc, const CRect& rect) {
    FrameRect(dc, rect);
}

void DrawLegendFrame(CDC* dc, const CRect& rect) {
    FrameRect(dc, rect);
}

PageLayout LayOutPage(CDC* dc, const CTavikDoc* document, int width, int height) {
    const CRect client{0, 0, width, height};
    const CSize caption = MeasureCaption(dc, document);
    const CSize info = MeasureInfoText(dc, document);
    const CSize legend = MeasureLegend(dc, document, client);
    PageLayout layout;
    layout.caption = {0, 0, width, caption.cy};
    // For example, with a height of 600, a two-line caption 28 high, a legend 14 high and no
    // information text, the graph spans 28..586, the legend 586..600 and the information band is
    // empty at 600..600.
    layout.graph = {0, caption.cy, width, height - legend.cy - info.cy};
    layout.legend = {0, layout.graph.bottom, width, height - info.cy};
    layout.info = {0, height - info.cy, width, height};
    return layout;
}
