#pragma once

#include <QScrollArea>

namespace vexa {

// Holds a page of controls at fixed positions. While the area is at least as
// large as the controls' extent, the page fills it and nothing scrolls, so the
// controls look exactly as placed. On a smaller area (a small screen, or large
// text scaling) the page scrolls both ways, and a control that takes the
// keyboard focus by any means but the pointer is scrolled into view.
class ScrollingPage : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollingPage(QWidget* parent = nullptr);

    // The widget to place the controls on.
    QWidget* page() const { return widget(); }

    // Once the controls are placed: the page never shrinks below their
    // extent plus `margin` on the right and at the bottom.
    void keepRoomForControls(int margin);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vexa
