/*
 * Layout arithmetic and drawing shared by the channel choosers, each of which keeps a row's text
 * pointer in its item data.
 */
#include "controls/KorvChannelGroups.h"

#include "platform/core/DeviceContext.h"
#include "platform/core/SystemColors.h"

#include <QFontMetrics>
#include <QWidget>

namespace {

// The room a row leaves on either side of its text.
constexpr int kTextRoom = 2;

} // namespace

bool IsChannelGroupHeader(int row, int analogCount, int digitalCount) {
    if (row == 0)
        return analogCount > 0 || digitalCount > 0;
    // With 3 analog and 2 digital channels, row 0 is a header, rows 1 to 3 are channels, row 4 is
    // a header and rows 5 to 6 are channels. With no analog channels, the digital header is row 0.
    return analogCount > 0 && digitalCount > 0 && row == analogCount + 1;
}

int RowPastHeader(int header, int previous, int rowCount) {
    const bool movingUp = previous >= 0 && previous > header;
    const bool hasBefore = header > 0;
    const bool hasAfter = header + 1 < rowCount;
    // For header 4 of 7 rows, coming from row 5 gives 3 and coming from row 2 gives 5. Header 0
    // gives 1 unless it is the only row, which gives -1.
    return (movingUp && hasBefore) || !hasAfter ? header - 1 : header + 1;
}

void DrawChannelRow(const DRAWITEMSTRUCT& item, bool isHeader) {
    const auto* text = reinterpret_cast<const char*>(item.itemData);
    if (item.itemID == static_cast<UINT>(-1) || !text || !*text || !item.pDC)
        return;
    CDC& dc = *item.pDC;
    const COLORREF oldText = dc.GetTextStyle().textColor;
    const COLORREF oldBackground = dc.GetTextStyle().backgroundColor;
    UINT placement = DT_VCENTER | DT_SINGLELINE;
    if (isHeader) {
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
        placement |= DT_LEFT;
    } else {
        if (item.itemState & ODS_SELECTED) {
            dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
            dc.SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
        }
        placement |= DT_CENTER;
    }
    // Fills with the DC's background as it stands after the selection colours are applied, so a
    // selected channel gets the highlight background while a header keeps the plain one.
    dc.FillSolidRect(item.rcItem, dc.GetTextStyle().backgroundColor);
    dc.DrawText(text, item.rcItem, placement);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBackground);
}

int ChannelRowWidth(const QWidget& chooser, UINT_PTR itemData) {
    const auto* text = reinterpret_cast<const char*>(itemData);
    if (!text || !*text)
        return 0;
    return chooser.fontMetrics().horizontalAdvance(QString::fromUtf8(text)) + 2 * kTextRoom;
}
