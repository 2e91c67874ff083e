// CIEDE2000 on any two colours: the same value whichever colour comes first,
// to the bit, never negative, and zero for a colour against itself. Within
// the range the colour computation stores (magnitudes below 2^127) the value
// is also finite. The formula is checked a second time against a colour of
// exactly the opposite hue (the first colour's a*, b* times a negative
// factor), where the two ways round the hue circle are equally long and
// rounding alone picks one.
//
// Input: "L1 a1 b1 L2 a2 b2 K", reals in C syntax (hexadecimal floats, inf
// and nan too); K, the factor for the opposite colour, is optional (-1).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "appearance/colour_difference.h"
#include "fuzz_support.h"

using namespace vexa::fuzz;
using vexa::Lab;

namespace {

VEXA_FUZZ_REFERENCE std::string shownLab(const Lab& c)
{
    char buffer[120];
    std::snprintf(buffer, sizeof buffer, "(%a, %a, %a)", c.L, c.a, c.b);
    return buffer;
}

VEXA_FUZZ_REFERENCE bool sameBits(double x, double y)
{
    return std::memcmp(&x, &y, sizeof x) == 0 || (std::isnan(x) && std::isnan(y));
}

VEXA_FUZZ_REFERENCE bool inStoredRange(const Lab& c)
{
    for (const double v : {c.L, c.a, c.b})
        if (!(std::fabs(v) < 0x1p127))
            return false;
    return true;
}

void checkPair(const Lab& first, const Lab& second)
{
    const double forward = vexa::deltaE2000(first, second);
    const double backward = vexa::deltaE2000(second, first);
    const std::string pair = shownLab(first) + " and " + shownLab(second);
    require(sameBits(forward, backward),
            pair + ": " + std::to_string(forward) + " one way, " + std::to_string(backward) + " the other");
    require(!(forward < 0.0), pair + ": negative");
    if (!inStoredRange(first) || !inStoredRange(second))
        return;
    require(std::isfinite(forward), pair + ": not finite");
    require(vexa::deltaE2000(first, first) == 0.0, shownLab(first) + " against itself is not zero");
    require(vexa::deltaE2000(second, second) == 0.0, shownLab(second) + " against itself is not zero");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fields fields(data, size);
    double v[6];
    for (double& x : v) {
        const auto r = fields.real();
        if (!r || !std::isfinite(*r)) // the readers refuse anything else
            return 0;
        x = *r;
    }
    const auto factor = fields.real();
    const double k = factor && std::isfinite(*factor) && *factor < 0 ? *factor : -1.0;

    const Lab first{v[0], v[1], v[2]};
    const Lab second{v[3], v[4], v[5]};
    checkPair(first, second);
    checkPair(first, Lab{second.L, first.a * k, first.b * k});
    return 0;
}
