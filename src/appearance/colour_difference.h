#pragma once

#include "appearance/lab.h"

namespace vexa {

// CIE 1976 colour difference, the straight distance in CIELAB. Wine work
// takes about 3 units as the threshold of a visible difference.
double deltaE76(const Lab& first, const Lab& second);

// CIEDE2000 colour difference with the parametric factors kL = kC = kH = 1.
// The same to the last bit whichever colour comes first, also for colours of
// exactly opposite hue; never negative, and zero for a colour against itself.
double deltaE2000(const Lab& first, const Lab& second);

} // namespace vexa
