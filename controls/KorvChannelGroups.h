#pragma once

// The rows of the channel choosers (the channel combo boxes and the channel list): a header for each group
// that has channels ("Аналоговые каналы" at row 0, "Цифровые каналы" after the analog channels), each
// followed by its channels' rows; how the choosers step over a header; how they draw a row.

#include "platform/core/OwnerDraw.h"

class QWidget;

// Whether the row is a group header of a list with those channel counts.
bool IsChannelGroupHeader(int row, int analogCount, int digitalCount);

// The row to select instead of the header the selection landed on, coming from the row previous (-1 for
// none): the row before the header when the user moved up and there is one, else the row after it, else
// the one before.
int RowPastHeader(int header, int previous, int rowCount);

// A group header in the grey-text colour at the left, never highlighted; a channel's name centred, in the
// highlight colours when selected; nothing for the empty row or a row without text. The row's text is its
// item data.
void DrawChannelRow(const DRAWITEMSTRUCT& item, bool isHeader);

// The width a row needs in the chooser to show its text (its item data) whole; 0 for a row without text.
int ChannelRowWidth(const QWidget& chooser, UINT_PTR itemData);
