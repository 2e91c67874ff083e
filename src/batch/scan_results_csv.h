#pragma once

#include <array>

#include "batch/csv_writer.h"
#include "batch/scan_rows.h"

namespace vexa {

// Header names of the quick method's columns beside the reference values.
inline constexpr std::array<const char*, 5> kQuickHeaders{"L*_quick", "a*_quick", "b*_quick", "dE00_quick",
                                                          "dEab_quick"};
// Header names of Glories' indices.
inline constexpr std::array<const char*, 6> kGloriesHeaders{"CI",      "tint",     "yellow_pct",
                                                            "red_pct", "blue_pct", "dA_pct"};

// Writes spectra as CSV: the name and the reference method's eight values
// under the results headers (so the file reads back as a results CSV), then
// the quick method's L*, a*, b* and the CIEDE2000 and CIE 1976 (Euclidean)
// differences between the two, then, when the file has 420, 520 and 620 nm,
// Glories' indices. Values are in the grid's cell formats, the differences
// with two decimals, computed from the L*, a*, b* shown; CI and tint with
// three decimals, the percentages with one; an index that cannot be had (a
// tint of an A520 of 0) is left empty. At full precision every value has 17
// significant digits and the differences are those of the values computed.
class SpectrumCsvWriter {
public:
    SpectrumCsvWriter(CsvWriter& csv, bool fullPrecision, bool gloriesColumns);

    void writeHeader();
    void writeSample(const SpectrumSample& sample);

private:
    void number(double value, int decimals);
    void number(const std::optional<double>& value, int decimals);

    CsvWriter& csv_;
    bool fullPrecision_;
    bool gloriesColumns_;
};

} // namespace vexa
