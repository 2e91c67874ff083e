#pragma once

#include <array>

namespace vexa {

// The CIE data the reference method sums over, every 5 nm from 380 nm to
// 780 nm: the relative spectral power of standard illuminant D65 and the
// colour-matching functions of the CIE 1964 supplementary (10 degree)
// standard colorimetric observer.
inline constexpr int kCieFirstWavelength = 380; // nm
inline constexpr int kCieLastWavelength = 780;  // nm
inline constexpr int kCieStep = 5;              // nm
inline constexpr int kCiePointCount = (kCieLastWavelength - kCieFirstWavelength) / kCieStep + 1;

struct CiePoint {
    double d65; // relative spectral power, 100 at 560 nm
    double xBar10;
    double yBar10;
    double zBar10;
};

// Row i is the wavelength kCieFirstWavelength + i * kCieStep.
extern const std::array<CiePoint, kCiePointCount> kCieD65Observer10;

} // namespace vexa
