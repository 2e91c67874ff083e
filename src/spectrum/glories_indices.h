#pragma once

#include <optional>

namespace vexa {

// Glories' colour indices of a wine, read beside CIELAB in every winery:
// from the absorbances at 420 nm (yellow), 520 nm (red) and 620 nm (blue),
// each referred to a 1 cm path by A x 10 / pathlength in mm.
//
//   CI         = A420 + A520 + A620                 colour intensity
//   tint       = A420 / A520
//   yellow %   = A420 / CI x 100, red % and blue % alike (the composition)
//   dA %       = (1 - (A420 + A620) / (2 A520)) x 100   brilliance of the red
//
// CI and tint as OIV-MA-AS2-07B defines them (2.1, and 3.4 for the 1 cm
// path); the composition and dA % as Glories defined them (Y. Glories, "La
// couleur des vins rouges", Connaissance de la Vigne et du Vin 18 (1984)
// 195-217 and 253-271). The ratios do not depend on the path.
struct GloriesIndices {
    double intensity = 0;
    std::optional<double> tint;          // none when A520 is 0
    std::optional<double> yellowPercent; // the three shares: none when CI is 0
    std::optional<double> redPercent;
    std::optional<double> bluePercent;
    std::optional<double> redBrilliance; // dA %: none when A520 is 0
};

// The indices of absorbances read in a cell of `pathlengthMm` (above 0).
GloriesIndices gloriesIndices(double a420, double a520, double a620, double pathlengthMm);

} // namespace vexa
