#include "appearance/colour_difference.h"

#include <lcms2.h>

#include <cmath>
#include <numbers>

namespace vexa {

// CIEDE2000 as Sharma, Wu and Dalal set it out for implementers ("The
// CIEDE2000 color-difference formula: implementation notes, supplementary
// test data, and mathematical observations", Color Res. Appl. 30, 2005),
// with kL = kC = kH = 1. Equation numbers below are theirs:
//
//   (1)-(3)   C*ab of each colour, their mean, and G from the mean
//   (4)-(6)   a' = (1 + G) a*, C' and h' of each colour
//   (7)-(10)  the differences dL', dC', dh' and dH' = 2 sqrt(C'1 C'2) sin(dh'/2)
//   (11)-(13) the means of L', C' and h'
//   (14)-(20) T, d-theta, R_C, S_L, S_C, S_H and R_T
//   (21)      dE00 = sqrt((dL'/S_L)^2 + (dC'/S_C)^2 + (dH'/S_H)^2 + R_T (dC'/S_C)(dH'/S_H))
//
// Equations (9) and (13) both ask whether the two hues lie within 180 degrees
// of each other, going the short way round the hue circle. That question is
// answered once and both use the answer, so the hue difference and the mean
// hue always take the same side of the circle. Each step is then either the
// same for the two colours taken in either order (sums, products) or changes
// only its sign (differences), which cancels in the squares and in the
// product of the R_T term: the result does not depend on which colour comes
// first, to the last bit.
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Two hues that are exact opposites (a* and b* of one a negative multiple of
// the other's) differ by 180 degrees, but the computed angles do so only to
// within a few units in the last place. Differences up to this far beyond 180
// degrees count as 180, so that such colours get the formula's value for
// opposite hues; it is far below anything a measurement can resolve.
constexpr double kHalfTurnTolerance = 1e-9;

// x^7 / (x^7 + 25^7), the chroma weight in G (3) and in R_C (16), written
// so that no power of a large chroma overflows.
double chromaWeight(double chroma)
{
    if (chroma == 0.0)
        return 0.0;
    return 1.0 / (1.0 + std::pow(25.0 / chroma, 7));
}

// h' (6), in degrees from 0 to 360, and 0 for a neutral colour.
double hueAngle(double b, double aPrime)
{
    if (b == 0.0 && aPrime == 0.0)
        return 0.0;
    const double h = std::atan2(b, aPrime) / kDegree;
    return h < 0.0 ? h + 360.0 : h;
}

} // namespace

double deltaE76(const Lab& first, const Lab& second)
{
    const cmsCIELab a{first.L, first.a, first.b};
    const cmsCIELab b{second.L, second.a, second.b};
    return cmsDeltaE(&a, &b);
}

double deltaE2000(const Lab& first, const Lab& second)
{
    // (1)-(5)
    const double meanChromaAb = (std::hypot(first.a, first.b) + std::hypot(second.a, second.b)) / 2.0;
    const double g = 0.5 * (1.0 - std::sqrt(chromaWeight(meanChromaAb)));
    const double a1 = (1.0 + g) * first.a;
    const double a2 = (1.0 + g) * second.a;
    const double c1 = std::hypot(a1, first.b);
    const double c2 = std::hypot(a2, second.b);
    // (6)
    const double h1 = hueAngle(first.b, a1);
    const double h2 = hueAngle(second.b, a2);

    // The one decision of (9) and (13): do the hues lie more than 180
    // degrees apart, so that the short way between them crosses 0?
    const double hueGap = h2 - h1;
    const bool neutral = c1 == 0.0 || c2 == 0.0;
    const bool acrossZero = !neutral && std::fabs(hueGap) > 180.0 + kHalfTurnTolerance;

    // (7)-(10)
    const double dL = second.L - first.L;
    const double dC = c2 - c1;
    double dh = 0.0;
    if (!neutral)
        dh = !acrossZero ? hueGap : hueGap > 0.0 ? hueGap - 360.0 : hueGap + 360.0;
    const double dH = 2.0 * (std::sqrt(c1) * std::sqrt(c2)) * std::sin(dh * kDegree / 2.0);

    // (11)-(13)
    const double meanL = (first.L + second.L) / 2.0;
    const double meanC = (c1 + c2) / 2.0;
    const double hueSum = h1 + h2;
    double meanH = hueSum;
    if (!neutral)
        meanH = !acrossZero ? hueSum / 2.0 : hueSum < 360.0 ? (hueSum + 360.0) / 2.0 : (hueSum - 360.0) / 2.0;

    // (14)-(20)
    const double t = 1.0 - 0.17 * std::cos((meanH - 30.0) * kDegree) + 0.24 * std::cos(2.0 * meanH * kDegree)
                     + 0.32 * std::cos((3.0 * meanH + 6.0) * kDegree) - 0.20 * std::cos((4.0 * meanH - 63.0) * kDegree);
    const double blueCentre = (meanH - 275.0) / 25.0;
    const double dTheta = 30.0 * std::exp(-blueCentre * blueCentre);
    const double rC = 2.0 * std::sqrt(chromaWeight(meanC));
    const double fromMidGrey = (meanL - 50.0) * (meanL - 50.0);
    const double sL = 1.0 + 0.015 * fromMidGrey / std::sqrt(20.0 + fromMidGrey);
    const double sC = 1.0 + 0.045 * meanC;
    const double sH = 1.0 + 0.015 * meanC * t;
    const double rT = -std::sin(2.0 * dTheta * kDegree) * rC;

    // (21). R_T never exceeds sqrt(3) in size, so the sum is never negative.
    const double lightness = dL / sL;
    const double chroma = dC / sC;
    const double hue = dH / sH;
    return std::sqrt(lightness * lightness + chroma * chroma + hue * hue + rT * chroma * hue);
}

} // namespace vexa
