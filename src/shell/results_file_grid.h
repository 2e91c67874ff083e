#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

#include "resultsfile/results_file.h"

namespace vexa {

class StringGrid;

// The filter the save dialog offers for results files.
inline const QString kResultsFileFilter = QStringLiteral("Quorella files (*.qrl)");
// The open dialog's filters. The save dialog adds TXT to a name typed without
// an extension, so the first filter lists TXT files beside .qrl ones: a file
// just saved shows when the dialog opens. Then the results saved as text in
// either case, then every file.
inline const QStringList kOpenDialogFilters{QStringLiteral("Quorella files (*.qrl *.TXT)"),
                                            QStringLiteral("Results as text (*.TXT *.txt)"),
                                            QStringLiteral("All files (*)")};

// The results file's table of the grid: columns 1 to 9, rows 1 to numFila.
ResultsTable resultsTableOf(const StringGrid& grid, std::int32_t numFila);

// Writes a table into the grid's columns 1 to 9, rows 1 to table.rowCount().
void putResultsTable(StringGrid& grid, const ResultsTable& table);

// Reads a results file. Every error names the file: "Cannot open ...: File
// not found", "... is not a results file: 2000 lines, at most 459".
ResultsTable readResultsTable(const QString& path);

// Saves the table to a results file. Every error names the file: "Cannot
// save ...: Disk full". Returns what the user should know about a file that
// was saved (it could not keep the old file's permissions), or nothing.
QString saveResultsTable(const QString& path, const ResultsTable& table);

} // namespace vexa
