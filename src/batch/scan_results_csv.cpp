#include "batch/scan_results_csv.h"

#include <charconv>

#include "appearance/colour_difference.h"
#include "batch/results_csv.h"
#include "samples/result_columns.h"

namespace vexa {

SpectrumCsvWriter::SpectrumCsvWriter(CsvWriter& csv, bool fullPrecision) : csv_(csv), fullPrecision_(fullPrecision)
{
}

void SpectrumCsvWriter::writeHeader()
{
    for (const char* name : kResultHeaders)
        csv_.field(name);
    for (const char* name : kQuickHeaders)
        csv_.field(name);
    csv_.endRecord();
}

void SpectrumCsvWriter::writeSample(const SpectrumSample& sample)
{
    const char delimiter = csv_.delimiter();
    csv_.field(sample.name);
    if (fullPrecision_) {
        for (double value : resultValues(sample.reference))
            csv_.field(csvNumberText(fullPrecisionText(value), delimiter));
        for (double value : {sample.quick.L, sample.quick.a, sample.quick.b})
            csv_.field(csvNumberText(fullPrecisionText(value), delimiter));
    } else {
        for (auto& text : resultCellTexts(sample.reference, U'.'))
            csv_.field(csvNumberText(std::move(text), delimiter));
        auto quick = resultCellTexts(sample.quick, U'.');
        for (int column : {kLightnessColumn, kAColumn, kBColumn})
            csv_.field(csvNumberText(std::move(quick[column - kFirstValueColumn]), delimiter));
    }
    const double difference = deltaE2000(sampleLab({sample.name, sample.reference, {}}, fullPrecision_),
                                         sampleLab({sample.name, sample.quick, {}}, fullPrecision_));
    if (fullPrecision_) {
        csv_.field(csvNumberText(fullPrecisionText(difference), delimiter));
    } else {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, difference, std::chars_format::fixed, 2);
        csv_.field(csvNumberText(std::string(buffer, result.ptr), delimiter));
    }
    csv_.endRecord();
}

} // namespace vexa
