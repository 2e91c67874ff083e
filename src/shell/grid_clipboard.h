#pragma once

#include <memory>

class QAction;
class QMimeData;

namespace vexa {

class StringGrid;

// What Copy puts on the clipboard for the grid's selection. One selected
// cell: its text as it stands. A block of cells, or whole rows: a heading
// line and the rows as tab-separated text, which spreadsheets paste one value
// to a cell, the numbers with `decimalSeparator` (the user's, as their
// spreadsheet reads numbers) and the names as they stand; and the same table
// as text/csv, with ';' between fields when the separator is a comma.
std::unique_ptr<QMimeData> gridSelectionMimeData(const StringGrid& grid, char32_t decimalSeparator);

// Puts that on the system clipboard.
void copyGridSelection(const StringGrid& grid, char32_t decimalSeparator);

// The grid's Copy: the standard shortcut (Ctrl+C), while the grid itself has
// the keyboard focus; a cell being edited copies its own text instead.
QAction* addCopyAction(StringGrid& grid);

} // namespace vexa
