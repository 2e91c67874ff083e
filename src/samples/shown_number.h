#pragma once

#include <string>

namespace vexa {

// How a value derived from a sample (a colour difference, or a value read
// back from the grid) is shown beside the grid's own texts: with a point and
// `decimals` decimals, or, from a magnitude of a million on, with six
// significant digits in exponent form rather than as a long row of figures.
// A value exactly halfway rounds away from zero; zero shows without a sign
// and a NaN as "nan", "inf" stays "inf".
std::string shownNumberText(double value, int decimals);

} // namespace vexa
