#include "spectrum/spectrum_colour.h"

#include <cmath>
#include <stdexcept>

#include "colour/arithmetic_error.h"

namespace vexa {
namespace {

// CIELAB's compression: the cube root above (6/29)^3, a straight line below.
double cielabCompressed(double ratio)
{
    constexpr double kDelta = 6.0 / 29.0;
    if (ratio > kDelta * kDelta * kDelta)
        return std::cbrt(ratio);
    return ratio / (3 * kDelta * kDelta) + 4.0 / 29.0;
}

double checked(double value)
{
    if (!(std::fabs(value) < 0x1p127))
        throw ArithmeticError::overflow();
    return value;
}

} // namespace

ReferenceMethod::ReferenceMethod(int step) : step_(step)
{
    if (step <= 0 || step % kCieStep != 0 || (kCieLastWavelength - kCieFirstWavelength) % step != 0)
        throw std::invalid_argument("the reference method sums over the CIE table's 5 nm points or a multiple");
    const int stride = step / kCieStep;
    double ySum = 0;
    for (int i = 0; i < kCiePointCount; i += stride)
        ySum += kCieD65Observer10[i].d65 * kCieD65Observer10[i].yBar10 * step;
    const double k = 100 / ySum;
    for (int i = 0; i < kCiePointCount; i += stride) {
        const CiePoint& p = kCieD65Observer10[i];
        const double power = k * p.d65 * step;
        weights_.push_back({power * p.xBar10, power * p.yBar10, power * p.zBar10});
    }
    const std::vector<double> clear(weights_.size(), 1.0);
    white_ = tristimulus(clear);
}

Tristimulus ReferenceMethod::tristimulus(std::span<const double> transmittance) const
{
    if (transmittance.size() != weights_.size())
        throw std::invalid_argument("one transmittance a point is needed");
    Tristimulus sum;
    for (std::size_t i = 0; i < weights_.size(); ++i) {
        sum.X += weights_[i].X * transmittance[i];
        sum.Y += weights_[i].Y * transmittance[i];
        sum.Z += weights_[i].Z * transmittance[i];
    }
    return {checked(sum.X), checked(sum.Y), checked(sum.Z)};
}

ColourCoordinates ReferenceMethod::colour(std::span<const double> transmittance) const
{
    return cielabCoordinates(tristimulus(transmittance), white_);
}

ColourCoordinates cielabCoordinates(const Tristimulus& colour, const Tristimulus& white)
{
    const double fx = cielabCompressed(colour.X / white.X);
    const double fy = cielabCompressed(colour.Y / white.Y);
    const double fz = cielabCompressed(colour.Z / white.Z);
    ColourCoordinates c;
    c.X = colour.X;
    c.Y = colour.Y;
    c.Z = colour.Z;
    c.L = checked(116 * fy - 16);
    c.a = checked(500 * (fx - fy));
    c.b = checked(200 * (fy - fz));
    c.C = checked(std::hypot(c.a, c.b));
    c.h = hueAngle(c.a, c.b);
    return c;
}

} // namespace vexa
