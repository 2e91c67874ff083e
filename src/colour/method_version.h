#pragma once

namespace vexa {

// The version of the four-wavelength method as this program computes it.
// The journal keeps it with every sample; raise it with any change to the
// computation that gives other figures for the same absorbances.
inline constexpr int kQuickMethodVersion = 1;

// The same for the CIE sums over a whole spectrum (vexa-batch spectrum).
inline constexpr int kReferenceMethodVersion = 1;

} // namespace vexa
