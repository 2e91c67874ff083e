#pragma once

#include <array>
#include <optional>

#include "batch/csv_writer.h"
#include "samples/replicate_groups.h"

namespace vexa {

// Header names of the replicate statistics, beside the name and the results
// columns of the means.
inline constexpr const char* kCountHeader = "n";
inline constexpr std::array<const char*, 4> kSpreadHeaders{"sd_L*", "sd_a*", "sd_b*", "dE00_max"};
inline constexpr const char* kSpreadOkHeader = "spread_ok";

// Writes one row a sample: name, n, the means under the results headers in
// the grid's cell formats, the standard deviations and dE00_max with two
// decimals (17 significant digits at full precision), and, with a largest
// allowed spread, spread_ok: "yes", or "no" when dE00_max exceeds it.
class ReplicatesCsvWriter {
public:
    ReplicatesCsvWriter(CsvWriter& csv, bool fullPrecision, std::optional<double> maxSpread);

    void writeHeader();
    // Returns whether the sample's spread is within the largest allowed.
    bool writeSample(const ReplicateSummary& summary);

private:
    void number(const std::optional<double>& value);

    CsvWriter& csv_;
    bool fullPrecision_;
    std::optional<double> maxSpread_;
};

// Writes the header and every sample of `groups`; returns how many samples
// spread beyond `maxSpread`.
long writeReplicates(CsvWriter& csv, const ReplicateGroups& groups, bool fullPrecision,
                     std::optional<double> maxSpread);

} // namespace vexa
