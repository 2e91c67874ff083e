#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scans/scan.h"

namespace vexa {

// What an instrument table's values are.
enum class TableValues { Absorbance, PercentTransmittance, FractionTransmittance };

struct InstrumentTable {
    // The lines above the header row (instrument, date, operator...), as
    // they stand; blank ones left out.
    std::vector<std::string> metadata;
    // One a sample column, left to right; `place` is "column N".
    std::vector<Scan> scans;
};

// Reads a table of scans as spectrophotometers export them: the wavelength
// in nm in the first column (rising or falling, any step), then one column a
// sample. Fields are separated by TAB, ';' or ',' (whichever the last row
// uses, tried in that order) and quoted as CSV quotes them; with ',' numbers
// carry a decimal point, otherwise a decimal comma or a point. The data rows
// are the rows from the first that begins with a number to the end; the row
// just above them names the samples, and the lines above that are metadata.
//
// The values are absorbance, percent transmittance or transmittance as a
// fraction: `values` when given, otherwise told from the words of the header
// and the metadata ("Abs", "A", "Absorbance", "%T", "T%", "Transmittance").
// A transmittance is turned into absorbance; one of 0 or below, or above
// 100 % (or 1), is refused.
//
// `text` is UTF-8. Throws ScanError naming the line and column, and, where
// the values cannot be told, the --values option.
InstrumentTable readInstrumentTable(std::string_view text, std::optional<TableValues> values);

} // namespace vexa
