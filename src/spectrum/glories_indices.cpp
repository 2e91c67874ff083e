#include "spectrum/glories_indices.h"

namespace vexa {

GloriesIndices gloriesIndices(double a420, double a520, double a620, double pathlengthMm)
{
    // The indices are those of a 1 cm (10 mm) path.
    const double toOneCentimetre = 10 / pathlengthMm;
    const double yellow = a420 * toOneCentimetre;
    const double red = a520 * toOneCentimetre;
    const double blue = a620 * toOneCentimetre;

    GloriesIndices indices;
    indices.intensity = yellow + red + blue;
    if (red != 0) {
        indices.tint = yellow / red;
        indices.redBrilliance = (1 - (yellow + blue) / (2 * red)) * 100;
    }
    if (indices.intensity != 0) {
        indices.yellowPercent = yellow / indices.intensity * 100;
        indices.redPercent = red / indices.intensity * 100;
        indices.bluePercent = blue / indices.intensity * 100;
    }
    return indices;
}

} // namespace vexa
