#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vexa {

// The two kinds of sample the method tells apart.
enum class WineType { RedRose, WhiteBrandy };

// The pathlength, in mm, a wine type's results are referred to: 2 for red
// and rosé wines, 10 for white wines and brandies.
std::int32_t referencePathlength(WineType wine);

// "red", "rose", "rosé", "white", "brandy" or the window's captions
// "Red, Rosé" and "White, Brandy", in any case, spaces around ignored.
std::optional<WineType> readWineType(std::string_view text);

} // namespace vexa
