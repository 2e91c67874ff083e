#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "batch/commands.h"
#include "scans/instrument_table.h"

namespace vexa {

// What a run over scan files is given beside the files: the inputs of the
// method that a scan file does not hold, as typed on the command line.
struct ScanInputs {
    std::string wine;                  // --wine: red, rose, white or brandy
    std::string pathlength;            // --pathlength: the cell's, in mm
    std::optional<TableValues> values; // --values, for instrument tables
};

// vexa-batch compute SCAN... --wine TYPE --pathlength MM: each spectrum of
// each file (JCAMP-DX or an instrument table) becomes a sample computed by
// the four-wavelength method from its values at 450, 520, 570 and 630 nm,
// exactly as if those absorbances had been typed. Every file is read before
// anything is written: a file that cannot be read stops the run. Output as
// for compute (CSV, or -o OUT.qrl).
int runComputeScans(const std::vector<std::string>& inputs, const std::string& output, const ComputeOptions& options,
                    const ScanInputs& scan, std::ostream& standardOutput, std::ostream& errors);

// vexa-batch spectrum SCAN... --wine TYPE --pathlength MM: the reference
// method over each whole spectrum beside the four-wavelength method, as
// spectrum gives them for its spectrum files.
int runSpectrumScans(const std::vector<std::string>& inputs, const std::string& output, const SpectrumOptions& options,
                     const ScanInputs& scan, std::ostream& standardOutput, std::ostream& errors);

} // namespace vexa
