#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "spectrum/cie_tables.h"

namespace vexa {

// A spectrum's wavelengths that the reference method cannot sum over. The
// caller words it for its file: what() is a plain description.
class SamplingError : public std::runtime_error {
public:
    enum Kind {
        NoWavelength, // none from 380 to 780 nm
        Repeated,     // `wavelength` twice
        BadStep,      // `wavelength` nm apart, not 1, 2, 5 or 10
        Missing,      // no `wavelength` where the step needs one
    };
    SamplingError(Kind kind, int wavelength, int step);
    Kind kind() const { return kind_; }
    int wavelength() const { return wavelength_; }
    int step() const { return step_; }

private:
    Kind kind_;
    int wavelength_;
    int step_;
};

// Which of a spectrum's values the reference method and the quick method
// read. Steps of 1, 2 or 5 nm are read at every 5 nm from 380 to 780 nm;
// 10 nm spectra are summed every 10 nm. A spectrum that ends at 770 nm is
// extended by its last value.
struct SpectrumSampling {
    // The spectrum's values from 380 to 780 nm, in wavelength order: which
    // of the caller's values each is, and its wavelength. Others are not read.
    std::vector<int> sources;
    std::vector<int> wavelengths;
    // Whether a method reads the value (1); the others (0) are only checked.
    // Bytes rather than bits: this is looked up for every value.
    std::vector<unsigned char> used;

    int step = 0;              // nm between the wavelengths: 1, 2, 5 or 10
    bool endsAt770 = false;    // 775 and 780 nm take the value at 770 nm
    int methodStep = kCieStep; // the reference method's step: 10 for a 10 nm spectrum

    // Each point of the reference method is the mean of two values (indices
    // into `sources`), or one value taken twice: a 2 nm spectrum has no
    // 385 nm, which is then halfway between 384 and 386 nm.
    std::vector<std::array<int, 2>> points;
    // The values of 450, 520, 570 and 630 nm, for the quick method.
    std::array<int, 4> quick{};
    // The values of 420, 520 and 620 nm, for Glories' indices, when the
    // spectrum has all three.
    std::optional<std::array<int, 3>> glories;
};

inline constexpr std::array<int, 4> kQuickWavelengths{450, 520, 570, 630};
inline constexpr std::array<int, 3> kGloriesWavelengths{420, 520, 620};
// Spectrophotometers often stop at 770 nm; the last value then stands for
// the rest of the range.
inline constexpr int kShortSpectrumEnd = 770;

// The sampling of a spectrum whose value i is at `wavelengths[i]` nm (in any
// order; those outside 380 to 780 nm are left out). Throws SamplingError.
SpectrumSampling sampleSpectrum(const std::vector<int>& wavelengths);

// The notes a spectrum's sampling calls for.
std::vector<std::string> samplingNotes(const SpectrumSampling& sampling);

} // namespace vexa
