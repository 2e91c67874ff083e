#pragma once

#include <QRect>

namespace vexa {

// A window's restored frame on a screen: its designed frame where that fits
// in the screen's available area, each direction on its own; in a direction
// where it does not, the whole available extent, from the area's edge.
QRect frameWithin(const QRect& designed, const QRect& available);

} // namespace vexa
