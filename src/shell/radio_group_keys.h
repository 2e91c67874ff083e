#pragma once

#include <QList>
#include <QObject>

class QRadioButton;

namespace vexa {

// Arrow keys in a group of radio buttons: every arrow moves the choice, Down
// and Right to the next button, Up and Left to the one before, round from
// the last button to the first, as radio groups do on Windows. Qt's buttons
// move only to a button lying in the arrow's direction, so in a row of
// buttons Up and Down would do nothing and leave the choice where it was.
class RadioGroupKeys : public QObject {
public:
    // The buttons in their order; they must outlive this object.
    RadioGroupKeys(QList<QRadioButton*> buttons, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QRadioButton*> buttons_;
};

} // namespace vexa
