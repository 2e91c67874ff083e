#include "scans/spectrum_sampling.h"

#include <algorithm>
#include <utility>

namespace vexa {
namespace {

// Below 5 nm a spectrum is read at the CIE table's 5 nm points; 10 nm
// spectra are summed on their own grid.
constexpr std::array<int, 4> kSpectrumSteps{1, 2, 5, 10};

std::string describe(SamplingError::Kind kind, int wavelength, int step)
{
    const auto nm = [](int value) { return std::to_string(value) + " nm"; };
    switch (kind) {
    case SamplingError::NoWavelength:
        return "no wavelength from 380 to 780 nm";
    case SamplingError::Repeated:
        return "the wavelength " + nm(wavelength) + " twice";
    case SamplingError::BadStep:
        return "wavelengths " + nm(step) + " apart";
    case SamplingError::Missing:
        break;
    }
    return "no " + nm(wavelength) + " in " + nm(step) + " steps";
}

} // namespace

SamplingError::SamplingError(Kind kind, int wavelength, int step)
    : std::runtime_error(describe(kind, wavelength, step)), kind_(kind), wavelength_(wavelength), step_(step)
{
}

SpectrumSampling sampleSpectrum(const std::vector<int>& wavelengths)
{
    std::vector<std::pair<int, int>> found; // wavelength, source
    for (std::size_t i = 0; i < wavelengths.size(); ++i)
        if (wavelengths[i] >= kCieFirstWavelength && wavelengths[i] <= kCieLastWavelength)
            found.emplace_back(wavelengths[i], static_cast<int>(i));
    if (found.empty())
        throw SamplingError(SamplingError::NoWavelength, 0, 0);
    std::sort(found.begin(), found.end());
    int step = kCieLastWavelength;
    for (std::size_t i = 1; i < found.size(); ++i) {
        const int gap = found[i].first - found[i - 1].first;
        if (gap == 0)
            throw SamplingError(SamplingError::Repeated, found[i].first, 0);
        step = std::min(step, gap);
    }
    if (std::find(kSpectrumSteps.begin(), kSpectrumSteps.end(), step) == kSpectrumSteps.end())
        throw SamplingError(SamplingError::BadStep, 0, step);

    SpectrumSampling sampling;
    std::vector<int> indexOf(kCieLastWavelength + 1, -1);
    for (const auto& [wavelength, source] : found) {
        indexOf[wavelength] = static_cast<int>(sampling.sources.size());
        sampling.sources.push_back(source);
        sampling.wavelengths.push_back(wavelength);
    }
    const int last = found.back().first;
    sampling.step = step;
    sampling.endsAt770 = last == kShortSpectrumEnd;
    const int end = sampling.endsAt770 ? kShortSpectrumEnd : kCieLastWavelength;
    for (int wavelength = kCieFirstWavelength; wavelength <= end; wavelength += step)
        if (indexOf[wavelength] < 0)
            throw SamplingError(SamplingError::Missing, wavelength, step);

    sampling.methodStep = step == 10 ? 10 : kCieStep;
    for (int wavelength = kCieFirstWavelength; wavelength <= kCieLastWavelength; wavelength += sampling.methodStep) {
        if (wavelength > last)
            sampling.points.push_back({indexOf[last], indexOf[last]});
        else if (indexOf[wavelength] >= 0)
            sampling.points.push_back({indexOf[wavelength], indexOf[wavelength]});
        else
            sampling.points.push_back({indexOf[wavelength - 1], indexOf[wavelength + 1]});
    }
    for (std::size_t i = 0; i < kQuickWavelengths.size(); ++i)
        sampling.quick[i] = indexOf[kQuickWavelengths[i]];
    if (std::all_of(kGloriesWavelengths.begin(), kGloriesWavelengths.end(),
                    [&](int wavelength) { return indexOf[wavelength] >= 0; }))
        sampling.glories = {indexOf[kGloriesWavelengths[0]], indexOf[kGloriesWavelengths[1]],
                            indexOf[kGloriesWavelengths[2]]};
    sampling.used.assign(sampling.sources.size(), 0);
    for (const auto& point : sampling.points)
        sampling.used[point[0]] = sampling.used[point[1]] = 1;
    for (int value : sampling.quick)
        sampling.used[value] = 1;
    if (sampling.glories)
        for (int value : *sampling.glories)
            sampling.used[value] = 1;
    return sampling;
}

std::vector<std::string> samplingNotes(const SpectrumSampling& sampling)
{
    std::vector<std::string> notes;
    if (sampling.step == 10)
        notes.push_back("the spectra are in 10 nm steps and are summed every 10 nm; steps of 5 nm or less are "
                        "recommended");
    if (sampling.endsAt770)
        notes.push_back("the spectra end at 770 nm; 775 and 780 nm take the value at 770 nm");
    return notes;
}

} // namespace vexa
