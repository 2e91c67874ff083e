#include "batch/scan_results_csv.h"

#include "appearance/colour_difference.h"
#include "batch/results_csv.h"
#include "samples/result_columns.h"
#include "samples/row_values.h"
#include "samples/shown_number.h"
#include "spreadsheet/spreadsheet_text.h"

namespace vexa {
namespace {

// L*, a*, b* as the window reads them back from a row's cell texts.
Lab shownLab(const std::array<std::string, kValueColumnCount>& texts)
{
    return readRowLab([&](int column) { return texts[column - kFirstValueColumn]; }, U'.');
}

} // namespace

SpectrumCsvWriter::SpectrumCsvWriter(CsvWriter& csv, bool fullPrecision, bool gloriesColumns)
    : csv_(csv), fullPrecision_(fullPrecision), gloriesColumns_(gloriesColumns)
{
}

void SpectrumCsvWriter::writeHeader()
{
    for (const char* name : kResultHeaders)
        csv_.field(name);
    for (const char* name : kQuickHeaders)
        csv_.field(name);
    if (gloriesColumns_)
        for (const char* name : kGloriesHeaders)
            csv_.field(name);
    csv_.endRecord();
}

void SpectrumCsvWriter::number(double value, int decimals)
{
    csv_.field(
        csvNumberText(fullPrecision_ ? fullPrecisionText(value) : shownNumberText(value, decimals), csv_.delimiter()));
}

void SpectrumCsvWriter::number(const std::optional<double>& value, int decimals)
{
    if (value)
        number(*value, decimals);
    else
        csv_.field("");
}

void SpectrumCsvWriter::writeSample(const SpectrumSample& sample)
{
    const char delimiter = csv_.delimiter();
    csv_.field(spreadsheetSafeText(sample.name));
    Lab reference{sample.reference.L, sample.reference.a, sample.reference.b};
    Lab quick{sample.quick.L, sample.quick.a, sample.quick.b};
    if (fullPrecision_) {
        for (double value : resultValues(sample.reference))
            csv_.field(csvNumberText(fullPrecisionText(value), delimiter));
        for (double value : {quick.L, quick.a, quick.b})
            csv_.field(csvNumberText(fullPrecisionText(value), delimiter));
    } else {
        // The differences are those of the L*, a*, b* shown, read back from
        // the texts written.
        const auto referenceTexts = resultCellTexts(sample.reference, U'.');
        const auto quickTexts = resultCellTexts(sample.quick, U'.');
        reference = shownLab(referenceTexts);
        quick = shownLab(quickTexts);
        for (const auto& text : referenceTexts)
            csv_.field(csvNumberText(text, delimiter));
        for (int column : {kLightnessColumn, kAColumn, kBColumn})
            csv_.field(csvNumberText(quickTexts[column - kFirstValueColumn], delimiter));
    }
    number(deltaE2000(reference, quick), 2);
    number(deltaE76(reference, quick), 2);
    if (gloriesColumns_) {
        if (sample.glories) {
            const GloriesIndices& g = *sample.glories;
            number(g.intensity, 3);
            number(g.tint, 3);
            number(g.yellowPercent, 1);
            number(g.redPercent, 1);
            number(g.bluePercent, 1);
            number(g.redBrilliance, 1);
        } else {
            for (std::size_t i = 0; i < kGloriesHeaders.size(); ++i)
                csv_.field("");
        }
    }
    csv_.endRecord();
}

} // namespace vexa
