#pragma once

#include <QIcon>
#include <QPixmap>

namespace vexa {

// The VEXA logo, 120 x 60: a glass of red wine beside the name. Read from the
// program's resources; stored there as an 8-bit, 256-colour bitmap. For a
// screen with more than one device pixel per pixel, the logo drawn at twice
// the size, brought to that ratio: still 120 x 60 in pixels, but sharp.
QPixmap logoPicture(qreal devicePixelRatio = 1);

// The program's window and desktop icon: 32 x 32 in 16 colours, and the same
// picture drawn at 16, 22, 24, 48, 64, 128 and 256 pixels.
QIcon applicationIcon();

// The same icon with its drawings up to 64 pixels only: all that title bars,
// task bars and window lists show at their usual sizes. The windows shown at
// start-up carry it until the main window is on the screen, because sending
// the 128 and 256 drawings to the window manager, a third of a megabyte for
// each window, is a noticeable part of the time to the first window.
QIcon smallApplicationIcon();

} // namespace vexa
