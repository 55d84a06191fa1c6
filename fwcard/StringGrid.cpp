/*
 * Builds read-only QTableWidget grids with no headers and fills them from rows of UTF-8 strings.
 * Row 0 is painted with the palette's button brush and is only enabled, so it cannot be selected.
 * Sizing is a separate step. AutoSizeGrid measures each column's widest text and gives every row
 * one text height. ShowWholeGrid then fixes the height for a given number of rows and sets a
 * minimum width, so no scroll bar is needed. AutoSizeGrid therefore has to run first for the grid
 * to fit its texts.
 */
#include "fwcard/StringGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace fwcard {

namespace {

// The cell's own padding in the widget style, on top of the margins of the text.
constexpr int kColumnMargin = 5 + 8;
// Added to the font's line height to get one row of text.
constexpr int kRowMargin = 2;

// The height of a row of the grid's text: a line of the font with its margin, never below the grid's own.
int TextRowHeight(const QTableWidget& grid) {
    // With a font 14 pixels high and rows created 20 high, the result is max(16, 20) = 20, so a
    // small font never shrinks rows below the height the grid was created with.
    return std::max(grid.fontMetrics().height() + kRowMargin, grid.verticalHeader()->defaultSectionSize());
}

} // namespace

QTableWidget* CreateStringGrid(const char* name, int rowHeight, QWidget* parent) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setMinimumSectionSize(rowHeight);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    return grid;
}

void FillStringGrid(QTableWidget& grid, const GridRows& rows) {
    std::size_t columns = 0;
    for (const auto& row : rows)
        columns = std::max(columns, row.size());
    // clearContents deletes the old items but keeps the row and column counts, which the next
    // lines set afresh.
    grid.clearContents();
    grid.setRowCount(static_cast<int>(rows.size()));
    grid.setColumnCount(static_cast<int>(columns));
    const QBrush headingBrush = grid.palette().button();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(rows[r][c]));
            if (r == 0) {
                item->setBackground(headingBrush);
                // Enabled is the only flag left, so the heading row can't be selected or take
                // focus.
                item->setFlags(Qt::ItemIsEnabled);
            }
            grid.setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
}

void AutoSizeGrid(QTableWidget& grid) {
    const QFontMetrics metrics = grid.fontMetrics();
    for (int c = 0; c < grid.columnCount(); ++c) {
        int width = 0;
        for (int r = 0; r < grid.rowCount(); ++r)
            width = std::max(width, metrics.horizontalAdvance(GridCell(grid, r, c)));
        // The widest text plus the style's padding, so the longest text is not elided.
        grid.setColumnWidth(c, width + kColumnMargin);
    }
    const int rowHeight = TextRowHeight(grid);
    for (int r = 0; r < grid.rowCount(); ++r)
        grid.setRowHeight(r, rowHeight);
}

void ShowWholeGrid(QTableWidget& grid, int rows) {
    int height = 0;
    for (int r = 0; r < rows; ++r)
        height += r < grid.rowCount() ? grid.rowHeight(r) : TextRowHeight(grid);
    const int frame = 2 * grid.frameWidth();
    grid.setFixedHeight(height + frame);
    // The hidden horizontal header still tracks the column widths, and its length is their sum.
    grid.setMinimumWidth(grid.horizontalHeader()->length() + frame);
    // Everything is in view: a scroll bar would only cover the last row or column.
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString GridCell(const QTableWidget& grid, int row, int column) {
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

} // namespace fwcard
