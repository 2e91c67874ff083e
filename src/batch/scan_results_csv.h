#pragma once

#include <array>

#include "batch/csv_writer.h"
#include "batch/scan_rows.h"

namespace vexa {

// Header names of the quick method's columns beside the reference values.
inline constexpr std::array<const char*, 4> kQuickHeaders{"L*_quick", "a*_quick", "b*_quick", "dE00_quick"};

// Writes spectra as CSV: the name and the reference method's eight values
// under the results headers (so the file reads back as a results CSV), then
// the quick method's L*, a*, b* and the CIEDE2000 difference between the
// two. Values are in the grid's cell formats, the difference with two
// decimals, computed from the L*, a*, b* shown; at full precision every
// value has 17 significant digits and the difference is that of the values
// computed.
class SpectrumCsvWriter {
public:
    SpectrumCsvWriter(CsvWriter& csv, bool fullPrecision);

    void writeHeader();
    void writeSample(const SpectrumSample& sample);

private:
    CsvWriter& csv_;
    bool fullPrecision_;
};

} // namespace vexa
