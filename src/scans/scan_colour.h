#pragma once

#include <cstdint>
#include <optional>

#include "colour/colour_coordinates.h"
#include "scans/scan.h"
#include "scans/spectrum_sampling.h"

namespace vexa {

// The absorbances the quick method reads from a scan: its values at 450,
// 520, 570 and 630 nm, which must be among its wavelengths (nothing is
// interpolated). Throws ScanError naming the missing ones.
Absorbances quickAbsorbances(const Scan& scan);

// How the reference method reads a scan: its wavelengths that are whole
// nanometres, in steps of 1, 2, 5 or 10 nm from 380 to 780 nm (or 770 nm).
// Throws ScanError saying what the scan lacks.
SpectrumSampling scanSampling(const Scan& scan);

// Whether the reference method can read the scan (see scanSampling).
bool coversVisibleRange(const Scan& scan);

// The reference method's colour of a scan read in a `pathlength` mm cell,
// its absorbances referred to `referencePathlength` as the quick method
// refers them. Throws ArithmeticError (a pathlength of 0, an overflow).
ColourCoordinates referenceColour(const Scan& scan, const SpectrumSampling& sampling, std::int32_t pathlength,
                                  std::int32_t referencePathlength);

} // namespace vexa
