#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "batch/csv_reader.h"
#include "batch/csv_writer.h"
#include "batch/sample_rows.h"
#include "batch/sample_run.h"
#include "charts/chart_picture.h"
#include "resultsfile/results_file.h"

namespace vexa {

// The error for more samples than one grid holds, with `advice` after it.
BatchError tooManySamples(const std::string& advice = {});

// Collects the computed samples of a run, one grid's worth; rows that fail
// are left out. A sample beyond kGridCapacity is refused with
// tooManySamples(advice).
class GridSampleSink : public SampleSink {
public:
    explicit GridSampleSink(std::string advice = {}) : advice_(std::move(advice)) {}
    void add(const Sample& sample) override;
    void addFailure(const std::string&, const RowError&) override {}

    std::vector<Sample> samples;

private:
    std::string advice_;
};

// The table the window's grid holds after these samples were calculated one
// by one: names in column 1, the cell texts of the values in columns 2 to 9,
// and the empty row below the last sample. Throws BatchError for more than
// kGridCapacity samples.
ResultsTable resultsTableOf(const std::vector<Sample>& samples);

// The markers the Calculate command draws for these samples: row numbers
// from 1, at the computed (not rounded) L*, a*, b*.
std::vector<MarkedSample> markersOf(const std::vector<Sample>& samples);

// The markers that selecting each sample row of the grid draws: read back
// from the L*, a* and b* texts (b* first, then a*, then L*), which may carry
// a comma or a point. Throws RowError naming the row and the column of a
// text that is not a number.
std::vector<MarkedSample> markersOf(const ResultsTable& table);

// Reads a results CSV (name, X, Y, Z, L*, C*, h, a*, b*, and selected if
// present; any order and case, other columns ignored) into a table. The
// apostrophe the writer puts before a text a spreadsheet would take for a
// formula is dropped. Names and texts that are not numbers are then kept as
// they stand. Numbers get the grid's point, except L* to b* of a row marked
// selected, which get the comma that selecting a row writes; a comma file
// without the selected column marks a row selected by a decimal comma in L*
// to b*. Throws BatchError (missing columns, more than kGridCapacity
// samples) and RowError (a short row).
ResultsTable readResultsCsv(CsvReader& reader);

// Writes the samples of a table (rows 1 to rowCount() - 1) as a results CSV:
// names as they stand, numbers with the decimal separator of the writer's
// delimiter, whatever separator the cell had, and other texts as they stand;
// a text a spreadsheet would take for a formula gets an apostrophe in front
// (see spreadsheetSafeText). When a row shows L* to b* with a decimal comma
// (it was selected in the window), a selected column marks such rows.
void writeResultsCsv(const ResultsTable& table, CsvWriter& csv);

// What chart and sheet draw: the grid's texts and the markers.
struct LoadedResults {
    ResultsTable table{1};
    std::vector<MarkedSample> markers;
    bool readAsWindows1252 = false; // a CSV that is not UTF-8
};

// Reads a results file (.qrl), a results CSV, or a sample or spectrum file,
// which is computed (a spectrum by the reference method). Markers are those
// the window would show after calculating the samples (sample or spectrum
// file) or after selecting each row (results file or CSV). Notes on a
// spectrum file's sampling go to `note`.
// Throws BatchError, CsvError, RowError.
LoadedResults loadResults(const std::string& path, const std::function<void(const std::string&)>& note = {});

// Whether an input is a results file rather than CSV, told by its content
// whatever its name (.qrl, the .TXT the window's save dialog proposes, or
// none): a file whose first line is the header of a CSV table vexa-batch
// reads is CSV, and so is any other file named .csv and standard input ("-").
// Throws FileError when the file cannot be read.
bool holdsResultsFile(const std::string& path);

// Reads a results file, with the file layer's message in a BatchError.
ResultsTable readResultsFileOrThrow(const std::string& path);

// Saves a results file, with the file layer's message in a BatchError.
void saveResultsFileOrThrow(const std::string& path, const ResultsTable& table);

} // namespace vexa
