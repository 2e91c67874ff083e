#include "batch/replicates_csv.h"

#include <string>

#include "batch/results_csv.h"
#include "samples/result_columns.h"
#include "samples/shown_number.h"
#include "spreadsheet/spreadsheet_text.h"

namespace vexa {

ReplicatesCsvWriter::ReplicatesCsvWriter(CsvWriter& csv, bool fullPrecision, std::optional<double> maxSpread)
    : csv_(csv), fullPrecision_(fullPrecision), maxSpread_(maxSpread)
{
}

void ReplicatesCsvWriter::writeHeader()
{
    csv_.field(kResultHeaders[0]);
    csv_.field(kCountHeader);
    for (std::size_t i = 1; i < kResultHeaders.size(); ++i)
        csv_.field(kResultHeaders[i]);
    for (const char* name : kSpreadHeaders)
        csv_.field(name);
    if (maxSpread_)
        csv_.field(kSpreadOkHeader);
    csv_.endRecord();
}

void ReplicatesCsvWriter::number(const std::optional<double>& value)
{
    if (!value)
        csv_.field("");
    else
        csv_.field(
            csvNumberText(fullPrecision_ ? fullPrecisionText(*value) : shownNumberText(*value, 2), csv_.delimiter()));
}

bool ReplicatesCsvWriter::writeSample(const ReplicateSummary& summary)
{
    const char delimiter = csv_.delimiter();
    csv_.field(spreadsheetSafeText(summary.name));
    csv_.field(std::to_string(summary.count));
    if (fullPrecision_) {
        for (double value : resultValues(summary.mean))
            csv_.field(csvNumberText(fullPrecisionText(value), delimiter));
    } else {
        for (auto& text : resultCellTexts(summary.mean, U'.'))
            csv_.field(csvNumberText(std::move(text), delimiter));
    }
    number(summary.sdL);
    number(summary.sdA);
    number(summary.sdB);
    number(summary.largestDeltaE00);
    const bool withinSpread = !maxSpread_ || summary.largestDeltaE00 <= *maxSpread_;
    if (maxSpread_)
        csv_.field(withinSpread ? "yes" : "no");
    csv_.endRecord();
    return withinSpread;
}

long writeReplicates(CsvWriter& csv, const ReplicateGroups& groups, bool fullPrecision, std::optional<double> maxSpread)
{
    ReplicatesCsvWriter writer(csv, fullPrecision, maxSpread);
    writer.writeHeader();
    long wide = 0;
    for (const ReplicateSummary& summary : groups.summaries())
        if (!writer.writeSample(summary))
            ++wide;
    return wide;
}

} // namespace vexa
