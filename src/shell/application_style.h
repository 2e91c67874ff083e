#pragma once

#include <QProxyStyle>

namespace vexa {

// The style the program's windows are drawn in: the one Qt would pick for the
// desktop (or the one named with -style), with a single difference that never
// shows. A menu bar's overflow button, which appears only when the menus do not
// fit across the window, gets its arrow when it is first shown instead of when
// the menu bar is made. Qt reads that arrow's picture by asking every image
// format plugin whether it can, which loads them all: made with the main
// window, it held the window back from the screen by several milliseconds.
class ApplicationStyle : public QProxyStyle {
public:
    ApplicationStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    using QProxyStyle::polish;
    void polish(QWidget* widget) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vexa
