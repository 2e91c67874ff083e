#include "scans/scan_colour.h"

#include <cmath>
#include <string>
#include <vector>

#include "scans/scan_error.h"
#include "spectrum/spectrum_colour.h"

namespace vexa {
namespace {

// Wavelengths computed from a first one and a step (380 + 70 x 1.0) may be
// off by rounding: within this of a whole nanometre they are that one.
constexpr double kWavelengthTolerance = 1e-4; // nm

std::optional<int> wholeNanometre(double wavelength)
{
    const double nearest = std::round(wavelength);
    if (std::abs(wavelength - nearest) > kWavelengthTolerance || nearest < 0 || nearest > 100000)
        return std::nullopt;
    return static_cast<int>(nearest);
}

std::string nm(int wavelength)
{
    return std::to_string(wavelength) + " nm";
}

std::string samplingFault(const SamplingError& e)
{
    switch (e.kind()) {
    case SamplingError::NoWavelength:
        break;
    case SamplingError::Repeated:
        return "the scan has the wavelength " + nm(e.wavelength()) + " twice";
    case SamplingError::BadStep:
        return "the scan's wavelengths are " + nm(e.step())
               + " apart; the reference method needs steps of 1, 2, 5 or 10 nm";
    case SamplingError::Missing:
        return "the scan has no value at " + nm(e.wavelength()) + " (a scan in " + nm(e.step())
               + " steps needs every wavelength from 380 to 780 nm, or to 770 nm)";
    }
    return "the scan has no wavelength from 380 to 780 nm";
}

} // namespace

Absorbances quickAbsorbances(const Scan& scan)
{
    std::array<std::optional<double>, 4> found;
    for (std::size_t i = 0; i < scan.wavelengths.size(); ++i) {
        const auto wavelength = wholeNanometre(scan.wavelengths[i]);
        for (std::size_t q = 0; q < kQuickWavelengths.size(); ++q)
            if (wavelength == kQuickWavelengths[q] && !found[q])
                found[q] = scan.absorbances[i];
    }
    std::vector<int> missing;
    for (std::size_t q = 0; q < kQuickWavelengths.size(); ++q)
        if (!found[q])
            missing.push_back(kQuickWavelengths[q]);
    if (!missing.empty()) {
        std::string list;
        for (std::size_t i = 0; i < missing.size(); ++i)
            list += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + std::to_string(missing[i]);
        throw ScanError("the scan has no value at " + list
                        + " nm; the four-wavelength method reads 450, 520, 570 and 630 nm and does not "
                          "interpolate");
    }
    return {*found[0], *found[1], *found[2], *found[3]};
}

SpectrumSampling scanSampling(const Scan& scan)
{
    std::vector<int> wavelengths;
    wavelengths.reserve(scan.wavelengths.size());
    for (double wavelength : scan.wavelengths)
        wavelengths.push_back(wholeNanometre(wavelength).value_or(-1));
    try {
        return sampleSpectrum(wavelengths);
    } catch (const SamplingError& e) {
        throw ScanError(samplingFault(e));
    }
}

bool coversVisibleRange(const Scan& scan)
{
    try {
        scanSampling(scan);
        return true;
    } catch (const ScanError&) {
        return false;
    }
}

ColourCoordinates referenceColour(const Scan& scan, const SpectrumSampling& sampling, std::int32_t pathlength,
                                  std::int32_t referencePathlength)
{
    const ReferenceMethod method(sampling.methodStep);
    std::vector<double> transmittances;
    transmittances.reserve(sampling.points.size());
    for (const auto& [first, second] : sampling.points) {
        const double a = scan.absorbances[sampling.sources[first]];
        const double b = scan.absorbances[sampling.sources[second]];
        transmittances.push_back(transmittance(first == second ? a : (a + b) / 2, pathlength, referencePathlength));
    }
    return method.colour(transmittances);
}

} // namespace vexa
