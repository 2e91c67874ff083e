#pragma once

#include <cstdint>

#include "colour/arithmetic_error.h"

// The method, from a sample's absorbances to its CIELAB coordinates under
// illuminant D65 with the 10 degree observer.
//
// The absorbances A450, A520, A570 and A630, read in a cell of `pathlength`
// mm, are scaled to the reference pathlength (2 mm for red and rosé wines,
// 10 mm for white wines and brandies) and turned into transmittances:
//
//   T(w) = 10^(-A(w) x reference / pathlength)
//
// The tristimulus values weigh the four transmittances:
//
//   X =  19.717 T450 +  1.884 T520 + 42.539 T570 + 32.474 T630 - 1.841
//   Y =   7.950 T450 + 34.764 T520 + 42.736 T570 + 15.759 T630 - 1.180
//   Z = 103.518 T450 +  4.190 T520 +  0.251 T570 -  1.831 T630 + 0.818
//
// CIELAB then follows from the ratios to the reference white of D65/10
// degrees, Xn = 94.825, Yn = 100, Zn = 107.381, compressed by
//
//   f(r) = r^(1/3) for r > 0.008856, otherwise 7.787 r + 0.1379
//
//   L* = 116 (f(Y/Yn) - 0.1379)
//   a* = 500 (f(X/Xn) - f(Y/Yn))
//   b* = 200 (f(Y/Yn) - f(Z/Zn))
//   C* = sqrt(a*^2 + b*^2)
//   h  = the angle of (a*, b*) in degrees, 0 to 360 (see hueAngle)
//
// The constants are the method's own (7.787 and 0.1379 rather than 841/108
// and 16/116). Every intermediate value is checked: one of 2^127 or more in
// magnitude is an overflow.

namespace vexa {

// Absorbances of one sample at the four wavelengths.
struct Absorbances {
    double a450 = 0;
    double a520 = 0;
    double a570 = 0;
    double a630 = 0;
};

// Tristimulus values and CIELAB coordinates (D65, 10 degree observer);
// h in degrees, 0 to 360.
struct ColourCoordinates {
    double X = 0, Y = 0, Z = 0;
    double L = 0, a = 0, b = 0;
    double C = 0, h = 0;
};

// An absorbance measured in a `pathlength` mm cell, scaled linearly to the
// reference pathlength and turned into a transmittance fraction:
// 10^(-A * referencePathlength / pathlength), as exp(-A ln 10 / d * ref).
// Throws ArithmeticError for a zero pathlength and for an overflow.
double transmittance(double absorbance, std::int32_t pathlength, std::int32_t referencePathlength);

// Compression of a ratio to the white point: the cube root (through the
// logarithm) above 0.008856, the straight line 7.787 r + 0.1379 at and below it.
double compressedRatio(double ratio);

// Hue angle in degrees, 0 to 360, from a* and b*; 90 when a* is 0 and b* is
// not negative, 270 when a* is 0 and b* is negative.
double hueAngle(double a, double b);

// Computes a sample's colour from its absorbances read in a cell of
// `pathlength` mm, referred to `referencePathlength` mm (2 for red and rosé
// wines, 10 for white wines and brandies).
// Throws ArithmeticError: division by zero or invalid operation for a zero
// pathlength, overflow when a stored value reaches 2^127 in magnitude.
ColourCoordinates computeColourCoordinates(const Absorbances& absorbances, std::int32_t pathlength,
                                           std::int32_t referencePathlength);

} // namespace vexa
