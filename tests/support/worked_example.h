#pragma once

// The method's worked example, Crianza: a red wine read at 0.5, 0.6, 0.4 and
// 0.2 in a 2 mm cell. Its colour as computed, and the texts the grid shows.

#include <QStringList>

#include "colour/colour_coordinates.h"

namespace vexa::test {

inline constexpr ColourCoordinates kWorkedExample{.X = 42.29209200,
                                                  .Y = 37.02309756,
                                                  .Z = 33.55038830,
                                                  .L = 67.29795568,
                                                  .a = 22.98909488,
                                                  .b = 7.898401678,
                                                  .C = 24.30808985,
                                                  .h = 18.96126942};

// X, Y, Z, L*, C*, h, a*, b*: the grid's cell texts of kWorkedExample.
inline const QStringList kWorkedExampleCells{"42.292", "37.023", "33.550", "67.3", "24.31", "18.96", "22.99", "7.90"};

} // namespace vexa::test
