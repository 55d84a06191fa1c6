#pragma once

// The printed page of the open session, laid out in the main graph's client coordinates (0, 0, W, H) and
// drawn through CDC, so that a printer, a PDF and an image get the same page: from top to bottom an optional
// caption, the graph, an optional legend of chosen channels and an optional information text, each band as
// high as its content. The document's print options say which bands there are; the colours come from the
// print settings.
//
// A text's lines are separated by CR, LF or CR LF, each one line break: the multi-line edit gives LF, texts
// kept from older sessions CR.

#include "platform/core/DeviceContext.h"
#include "session/samples/CurveInk.h"

#include <string>
#include <string_view>
#include <vector>

class CTavikDoc;

// The font of the caption, the information text and the legend: Arial, 12 units high.
CFont PrintTextFont();
// Black when printing in black ink, else the print colour of rulers and grid.
COLORREF PrintFrameColor();
// The curves' colours on paper: black with black ink, else each curve's own colour, or the frame colour for a
// curve of the paper's colour.
CurveInk PrintCurveInk();

// 0 for an empty text, else one more than its line breaks.
int CountLines(std::string_view text);
// The text's lines without their breaks; none for an empty text.
std::vector<std::string_view> SplitLines(std::string_view text);

// The size of the caption band: (0, 0) unless the caption is on and its text not empty; else the widest
// line's width and one text line's height per line. The same for the information text.
CSize MeasureCaption(CDC* dc, const CTavikDoc* document);
CSize MeasureInfoText(CDC* dc, const CTavikDoc* document);

// A legend entry: the channel, the text drawn ("name;") and its cell in the legend band.
struct LegendItem {
    int channel = 0;
    std::string text;
    CRect cell;
};
// The entries of the channels flagged for the legend that the session has, in channel order, placed left to
// right from the band's top-left corner; an entry that would reach the band's right edge starts a new row at
// the left edge, one text line lower, unless it is the first of its row. Each cell is the text's width plus
// 36 for the colour square. Measuring and drawing both place the entries here, so the band measured is the
// band drawn.
std::vector<LegendItem> LayOutLegend(CDC* dc, const CTavikDoc& document, const CRect& band);
// The legend band's size for a band of rect's width: (0, 0) without a document, for an empty rectangle, with
// the legend off or no channel flagged; else (rect's width, the rows' height).
CSize MeasureLegend(CDC* dc, const CTavikDoc* document, const CRect& rect);

// Each draws nothing for a null surface or document, an empty rectangle or nothing to show.
void DrawCaption(CDC* dc, const CTavikDoc* document, const CRect& rect);
void DrawInfoText(CDC* dc, const CTavikDoc* document, const CRect& rect);
void DrawLegend(CDC* dc, const CTavikDoc* document, const CRect& rect);
// A one-unit frame in the frame colour round the rectangle.
void DrawGraphFrame(CDC* dc, const CRect& rect);
void DrawLegendFrame(CDC* dc, const CRect& rect);

// The page's bands in a client of width x height; empty bands are empty rectangles.
struct PageLayout {
    CRect caption;
    CRect graph;
    CRect legend;
    CRect info;
};
PageLayout LayOutPage(CDC* dc, const CTavikDoc* document, int width, int height);
