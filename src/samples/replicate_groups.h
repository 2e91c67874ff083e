#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "appearance/lab.h"
#include "colour/colour_coordinates.h"

namespace vexa {

// What a lab reports for a sample read several times: the mean colour of its
// readings and how far they spread.
struct ReplicateSummary {
    std::string name; // as the sample's first reading gives it
    long count = 0;
    // X, Y, Z, L*, a*, b* are the readings' means; C* and h are those of the
    // mean a*, b*, so the hue is never a mean of angles (readings at 359 and
    // 1 degrees give a hue of 0, not 180).
    ColourCoordinates mean;
    // Sample standard deviations (n - 1); none for a single reading.
    std::optional<double> sdL, sdA, sdB;
    // The largest CIEDE2000 difference between two readings; 0 for one.
    double largestDeltaE00 = 0;
};

// Collects readings into samples by name: names are compared as header
// names are, without case and without the spaces around them, and nothing
// else ("Tinto-2" is not a reading of "Tinto"). Samples keep the order in
// which their first reading came. Each reading's L*, a*, b* are kept until
// the summaries are made, for the differences between every two of them.
class ReplicateGroups {
public:
    void add(std::string_view name, const ColourCoordinates& reading);
    std::vector<ReplicateSummary> summaries() const;

private:
    struct Group {
        std::string name;
        double sumX = 0, sumY = 0, sumZ = 0;
        std::vector<Lab> readings;
    };
    std::vector<Group> groups_;
    std::unordered_map<std::string, std::size_t> byKey_;
};

} // namespace vexa
