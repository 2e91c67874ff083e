#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QWidget;

namespace vexa {

// Enter in any of the given controls presses the window's default button.
// The key is taken before the control sees it: a desktop theme may make
// Enter a key that presses buttons (GTK's does), and then a radio button
// would take it as a click, and a group box around an edit would swallow
// it, so that the default button never heard of it.
class DefaultButtonKeys : public QObject {
public:
    // The controls must outlive this object.
    DefaultButtonKeys(QAbstractButton& defaultButton, const QList<QWidget*>& controls, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton& defaultButton_;
};

} // namespace vexa
