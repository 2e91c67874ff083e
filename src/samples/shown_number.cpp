#include "samples/shown_number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace vexa {
namespace {

constexpr int kSignificantDigits = 6;
constexpr double kFixedLimit = 1e6;

// Whether the exact decimal expansion of `value`, in fixed or exponent form,
// ends in a single 5 right after the last of the `kept` decimals.
bool isExactHalf(double value, bool fixed, int kept)
{
    // Every double's expansion ends within 1074 decimals.
    std::array<char, 1200> buffer;
    const auto format = fixed ? std::chars_format::fixed : std::chars_format::scientific;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, 1100);
    std::string_view digits(buffer.data(), result.ptr - buffer.data());
    digits = digits.substr(digits.find('.') + 1);
    digits = digits.substr(0, digits.find('e'));
    const auto at = static_cast<std::size_t>(kept);
    return digits.size() > at && digits[at] == '5' && digits.find_first_not_of('0', at + 1) == std::string_view::npos;
}

// A value whose expansion ends in that 5 has at most `kept` + 1 decimals, so
// it is a whole number once multiplied by 2^(kept + 1) (10^(kept + 1) holds
// no other power of 2). Most values are not, and need no expansion.
bool mayBeExactHalf(double value, int kept)
{
    const double scaled = std::ldexp(value, kept + 1);
    return std::floor(scaled) == scaled;
}

} // namespace

std::string shownNumberText(double value, int decimals)
{
    if (std::isnan(value))
        return "nan";
    if (value == 0)
        value = 0; // no sign on a zero
    const bool fixed = std::fabs(value) < kFixedLimit;
    // The conversion rounds halves to even; a true half is moved to the next
    // double away from zero so that it rounds away from zero instead.
    if (std::isfinite(value) && (!fixed || mayBeExactHalf(value, decimals))
        && isExactHalf(value, fixed, fixed ? decimals : kSignificantDigits - 1))
        value = std::nextafter(value, std::copysign(std::numeric_limits<double>::infinity(), value));
    std::array<char, 400> buffer;
    const auto result =
        fixed ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals)
              : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general,
                              kSignificantDigits);
    return std::string(buffer.data(), result.ptr);
}

} // namespace vexa
