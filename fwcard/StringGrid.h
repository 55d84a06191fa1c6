#pragma once

// The text tables of the main window: a plain grid of cells whose first row is the heading, sized to its
// texts.

#include <QString>

#include <string>
#include <vector>

class QTableWidget;
class QWidget;

namespace fwcard {

using GridRows = std::vector<std::vector<std::string>>;

// An empty read-only grid named name, rows rowHeight pixels high, without Qt's own headers.
QTableWidget* CreateStringGrid(const char* name, int rowHeight, QWidget* parent);

// Puts rows (UTF-8) into the grid, as many columns as the longest row has; row 0 is shown as the heading.
void FillStringGrid(QTableWidget& grid, const GridRows& rows);

// Every column as wide as its widest text and every row as high as its highest text, plus a margin.
void AutoSizeGrid(QTableWidget& grid);

// Sizes the grid to show rows rows and all its columns without scrolling: as high as those rows (rows it does
// not hold yet as high as a line of its text) and at least as wide as its columns.
void ShowWholeGrid(QTableWidget& grid, int rows);

// The text of a cell, empty for a cell that holds none.
QString GridCell(const QTableWidget& grid, int row, int column);

} // namespace fwcard
