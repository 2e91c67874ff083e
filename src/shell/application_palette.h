#pragma once

#include <QPalette>

namespace vexa {

// The classic face colour of the desktop the windows were designed on.
inline constexpr QRgb kClassicFace = qRgb(212, 208, 200);

// The palette the program's windows use, from the desktop's own. With a
// light desktop scheme (dark text on light windows) windows and buttons take
// the classic face colour, which the main window's white notes were designed
// on, under the scheme's own dark text. A dark scheme is kept as it is: its
// light text would not show on the light face.
QPalette applicationPalette(QPalette desktop);

} // namespace vexa
