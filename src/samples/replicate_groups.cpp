#include "samples/replicate_groups.h"

#include <algorithm>
#include <cmath>

#include "appearance/colour_difference.h"
#include "common/caseless_key.h"

namespace vexa {
namespace {

double mean(const std::vector<Lab>& readings, double Lab::*part)
{
    double sum = 0;
    for (const Lab& lab : readings)
        sum += lab.*part;
    return sum / static_cast<double>(readings.size());
}

// The sample standard deviation, about a mean worked out first.
double standardDeviation(const std::vector<Lab>& readings, double Lab::*part, double mean)
{
    double squares = 0;
    for (const Lab& lab : readings)
        squares += (lab.*part - mean) * (lab.*part - mean);
    return std::sqrt(squares / static_cast<double>(readings.size() - 1));
}

} // namespace

void ReplicateGroups::add(std::string_view name, const ColourCoordinates& reading)
{
    const auto [at, isNew] = byKey_.try_emplace(caselessKey(name), groups_.size());
    if (isNew)
        groups_.push_back({std::string(name), 0, 0, 0, {}});
    Group& group = groups_[at->second];
    group.sumX += reading.X;
    group.sumY += reading.Y;
    group.sumZ += reading.Z;
    group.readings.push_back({reading.L, reading.a, reading.b});
}

std::vector<ReplicateSummary> ReplicateGroups::summaries() const
{
    std::vector<ReplicateSummary> summaries;
    summaries.reserve(groups_.size());
    for (const Group& group : groups_) {
        const auto& readings = group.readings;
        const auto n = static_cast<double>(readings.size());
        ReplicateSummary summary;
        summary.name = group.name;
        summary.count = static_cast<long>(readings.size());
        ColourCoordinates& m = summary.mean;
        m.X = group.sumX / n;
        m.Y = group.sumY / n;
        m.Z = group.sumZ / n;
        m.L = mean(readings, &Lab::L);
        m.a = mean(readings, &Lab::a);
        m.b = mean(readings, &Lab::b);
        m.C = std::hypot(m.a, m.b);
        m.h = hueAngle(m.a, m.b);
        if (readings.size() > 1) {
            summary.sdL = standardDeviation(readings, &Lab::L, m.L);
            summary.sdA = standardDeviation(readings, &Lab::a, m.a);
            summary.sdB = standardDeviation(readings, &Lab::b, m.b);
        }
        for (std::size_t i = 0; i < readings.size(); ++i)
            for (std::size_t j = i + 1; j < readings.size(); ++j)
                summary.largestDeltaE00 = std::max(summary.largestDeltaE00, deltaE2000(readings[i], readings[j]));
        summaries.push_back(std::move(summary));
    }
    return summaries;
}

} // namespace vexa
