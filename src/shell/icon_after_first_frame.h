#pragma once

#include <QList>

class QWidget;

namespace vexa {

// The windows shown at start-up carry the icon's small drawings. Once the
// main window has painted its first frame, this gives those windows, and
// the application for every window opened later, the icon with all its
// drawings. Until then the window manager has less to read while it puts
// the main window on the screen. Called after the main window is shown; a
// main window with no screen window yet, or one already on the screen, gets
// the full icon at once, and one that is never exposed keeps the small one.
void giveFullIconAfterFirstFrame(QWidget& mainWindow, const QList<QWidget*>& windows);

} // namespace vexa
