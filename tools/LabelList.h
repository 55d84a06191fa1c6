#pragma once

// What the label dialogs share about their label list: filling it with the document's label names, and
// which labels it has selected. The dialogs act on the selected rows only, never on the row that merely holds
// the keyboard focus: after a Ctrl-click that deselects a row, the focus stays on that row.

#include "platform/ui/controls/ListBox.h"

#include <vector>

class CTavikDoc;

// Replaces the rows with the names of the document's labels 0 .. count - 1.
void ListLabelNames(CListBox& list, const CTavikDoc& document);
// The selected rows in ascending order, at most the first 100.
std::vector<int> SelectedLabels(const CListBox& list);
