#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "colour/colour_coordinates.h"
#include "spectrum/cie_tables.h"

namespace vexa {

struct Tristimulus {
    double X = 0, Y = 0, Z = 0;
};

// The CIE way from a transmission spectrum to colour, with illuminant D65
// and the 10 degree observer:
//   X = k sum S(l) x10(l) T(l) dl, Y and Z alike, k = 100 / sum S(l) y10(l) dl,
// summed over every `step` nm from 380 to 780 nm. The white is the same sums
// with T = 1, so a clear sample gives L* = 100 and a* = b* = 0.
class ReferenceMethod {
public:
    // `step` is kCieStep (every point of the CIE tables) or twice that.
    explicit ReferenceMethod(int step = kCieStep);

    int step() const { return step_; }
    std::size_t pointCount() const { return weights_.size(); }
    int wavelength(std::size_t point) const { return kCieFirstWavelength + static_cast<int>(point) * step_; }
    const Tristimulus& white() const { return white_; }

    // `transmittance[i]` is the fraction transmitted at wavelength(i); there
    // are pointCount() of them. Throws ArithmeticError (overflow) for sums
    // out of range.
    Tristimulus tristimulus(std::span<const double> transmittance) const;
    ColourCoordinates colour(std::span<const double> transmittance) const;

private:
    int step_;
    std::vector<Tristimulus> weights_; // k S(l) x10(l) dl and the like
    Tristimulus white_;
};

// CIELAB of a colour relative to a white (CIE 15 formulae, with 216/24389 and
// 24389/27 as the limits of the cube root), C* and the hue angle h in degrees
// as the rest of the program gives it. X, Y, Z are copied into the result.
ColourCoordinates cielabCoordinates(const Tristimulus& colour, const Tristimulus& white);

} // namespace vexa
